// SPDX-License-Identifier: GPL-2.0-or-later
// The program's main function: start-up, the message loop and shutdown.
#pragma once

// Returns the process's exit code.
int QuilldayMain();

// The steps of start-up that follow one another once the window system is
// up, for tests that build the program's window without its message loop.
// Creates MainFrame with ClientWindow, hidden; FALSE on failure.
bool CreateMainWindow();
// Places, shows and focuses MainFrame, hides the frame controls when
// HideMenu is on and lays the day out.
void ShowMainWindow();
