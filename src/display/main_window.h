// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: its frame and the client window the day is displayed
// in. Set once at start-up, 0 until then; the dialogs own themselves to the
// frame and the links and the help instance talk to it.
#pragma once

#include "pm/os2def.h"

extern HWND MainFrame;
extern HWND ClientWindow;
