// SPDX-License-Identifier: GPL-2.0-or-later
// The shell's own state: the anchor block's message queue and the frame's
// controls, one of each for the whole run, 0 until set. The shell also
// reads and writes the core's Settings record and the main window's
// handles, so this header brings them in.
// State that belongs to one part lives with that part (the EntryList with
// the packages, the day index with the days, ScrollState with the display).
#pragma once

#include "display/main_window.h"
#include "packages/settings_record.h"
#include "pm/os2def.h"

extern HMQ hmq;

struct FRAMECONTROLS {
  HWND TitleBar;
  HWND SysMenu;
  HWND MinMax;
  HWND Menu;
};
extern FRAMECONTROLS FrameControls;
