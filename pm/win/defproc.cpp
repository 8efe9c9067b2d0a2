// SPDX-License-Identifier: GPL-2.0-or-later
// Default processing of the messages a window procedure leaves alone.
#include "win/core.h"

namespace {

// Keys a window does not use go up to its owner, or to its parent when it
// has none, so that the frame sees what its client left.
MRESULT PassKeyUp(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND target = WinQueryWindow(hwnd, QW_OWNER);
  if (!target) target = WinQueryWindow(hwnd, QW_PARENT);
  if (!PmFindWindow(target)) return MRFROMSHORT(FALSE);
  return WinSendMsg(target, WM_CHAR, mp1, mp2);
}

}  // namespace

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE: WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID); return MRESULT(0);
    case WM_CHAR: return PassKeyUp(hwnd, mp1, mp2);
    default: return MRESULT(0);
  }
}
