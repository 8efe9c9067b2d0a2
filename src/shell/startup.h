// SPDX-License-Identifier: GPL-2.0-or-later
// The program's main function: start-up, the message loop and shutdown.
#pragma once

// Returns the process's exit code.
int QuilldayMain();

// The end of the run, on Exit and on the window's close: saves the settings
// (SaveSettings), then releases the shown day (the EntryList).
void SaveSettingsAndReleaseDay();

// The steps of start-up that follow one another once the window system is
// up, for tests that build the program's window without its message loop.
// Creates MainFrame with ClientWindow, hidden, and records its
// FrameControls; FALSE on failure.
bool CreateMainWindow();
// Shows today's date on the menu bar's Calendar item, then loads the day
// (LoadDay): the step after LoadSettings.
void LoadFirstDay();
// Places, shows and focuses MainFrame, hides the frame controls when
// HideMenu is on and lays the day out.
void ShowMainWindow();
