// SPDX-License-Identifier: GPL-2.0-or-later
// The main window of the display benchmarks: a frame with a vertical scroll
// bar around a client of 400 x 400 pixels (the window's first size), whose
// class has the given window procedure.
#pragma once

#include "pm/win.h"
#include "shell/globals.h"

// Sets hab, hmq, MainFrame and ClientWindow; false when the window cannot be made.
inline bool OpenBenchWindow(PFNWP clientProc) {
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  if (!WinRegisterClass(hab, "BenchClient", clientProc, 0, 0)) return false;
  ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL;
  MainFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "BenchClient", "Bench", WS_VISIBLE, 0, 0, &ClientWindow);
  if (!ClientWindow) return false;
  RECTL client;
  SWP frame;
  WinQueryWindowRect(ClientWindow, &client);
  WinQueryWindowPos(MainFrame, &frame);
  WinSetWindowPos(MainFrame, 0, 0, 0, frame.cx + 400 - client.xRight, frame.cy + 400 - client.yTop, SWP_SIZE);
  return true;
}
