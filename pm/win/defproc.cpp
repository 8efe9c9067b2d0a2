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

// Shift+F10 asks for the window's context menu from the keyboard, at the
// window's lower left corner (the program places the menu itself).
bool IsContextMenuKey(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT held = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  return !(flags & KC_KEYUP) && (flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_F10 && held == KC_SHIFT;
}

MRESULT KeyOrContextMenu(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (!IsContextMenuKey(mp1, mp2)) return PassKeyUp(hwnd, mp1, mp2);
  WinPostMsg(hwnd, WM_CONTEXTMENU, MPFROM2SHORT(0, 0), MPFROM2SHORT(0, FALSE));
  return MRFROMSHORT(TRUE);
}

}  // namespace

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE: WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID); return MRESULT(0);
    case WM_CHAR: return KeyOrContextMenu(hwnd, mp1, mp2);
    default: return MRESULT(0);
  }
}
