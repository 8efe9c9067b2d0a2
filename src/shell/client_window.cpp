// SPDX-License-Identifier: GPL-2.0-or-later
// The client window: routes each message to the part of the program that
// handles it. ClientWindowProc answers the commands, painting, the timer,
// the close, the menus, the reading menu and a click on a reading itself; the concordance link's DDE, sizing and
// scrolling go on to the links and the display, and the rest (after a close
// or a double click too) to the default procedure.
#include "shell/client_window.h"

#include "display/paint_day.h"
#include "display/reading_places.h"
#include "display/scroll.h"
#include "links/concordance.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/reading_menu.h"
#include "shell/rollover.h"
#include "shell/startup.h"

namespace {

void RaiseIfTopmost() {
  if (Settings.Topmost != 0) WinSetWindowPos(MainFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

void ShowFrameControlsOnDoubleClick(HWND hwnd) {
  if (Settings.HideMenu != 0) WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(CmdHideMenus), MPVOID);
}

// The DDE messages of the concordance link; 0xAA to 0xAE are not among them.
bool IsConcordanceMessage(ULONG msg) {
  return (msg >= WM_DDE_INITIATE && msg <= WM_DDE_INITIATEACK) || msg == WM_DDE_LAST;
}

// The concordance link's DDE goes to the links, sizing and scrolling to the
// display, and everything else to the default window procedure.
MRESULT PassToLinksDisplayOrDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (IsConcordanceMessage(msg)) return ConcordanceDdeMessage(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_SIZE: return SizeClient(hwnd, msg, mp1, mp2);
    case WM_VSCROLL: return ScrollClient(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

MRESULT ClientWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: HandleCommand(mp1, mp2); return 0;
    case WM_PAINT: PaintDay(hwnd, 1); return 0;
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == ConcordanceTimerId) {
        RetryConcordanceLink(hwnd);
        return 0;
      }
      RaiseIfTopmost();
      CheckDateRollover();
      return 0;
    case WM_CLOSE: SaveSettingsAndReleaseDay(); return PassToLinksDisplayOrDefault(hwnd, msg, mp1, mp2);
    case WM_INITMENU: HandleInitMenu(SHORT1FROMMP(mp1), HWNDFROMMP(mp2)); return 0;
    case WM_CONTEXTMENU: ShowReadingMenu(hwnd, mp1, mp2); return 0;
    case WM_DESTROY: DestroyReadingMenu(); return PassToLinksDisplayOrDefault(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
      AttendReadingAt(SHORT(SHORT2FROMMP(mp1)));
      return PassToLinksDisplayOrDefault(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DBLCLK:
      ShowFrameControlsOnDoubleClick(hwnd);
      return PassToLinksDisplayOrDefault(hwnd, msg, mp1, mp2);
    default: return PassToLinksDisplayOrDefault(hwnd, msg, mp1, mp2);
  }
}
