// SPDX-License-Identifier: GPL-2.0-or-later
// The program's main function: start-up, the message loop and shutdown.
#pragma once

// Returns the process's exit code.
int QuilldayMain();

// The end of the run, on Exit and on the window's close: saves the settings
// (SaveSettings), then releases the shown day (the EntryList).
void SaveSettingsAndReleaseDay();

// The steps of start-up, also for tests that build the program's window
// without its message loop.
//
// Binds the program's resources and opens the window system: hab and hmq.
// On failure beeps, closes what it opened and returns false.
bool OpenWindowSystem();
// Loads the control library, registers the client window class and
// creates MainFrame with ClientWindow, hidden. On failure says why in a
// message box and returns the process's exit code; StartupContinues when
// all went well.
int CreateProgramWindow();
constexpr int StartupContinues = -1;
// Shows today's date on the menu bar's Calendar item, then loads the day
// (LoadDay): the step after LoadSettings.
void LoadFirstDay();
// Places, shows and focuses MainFrame, hides the frame controls when
// HideMenu is on and lays the day out.
void ShowMainWindow();
