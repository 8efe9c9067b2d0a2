// SPDX-License-Identifier: GPL-2.0-or-later
// The program's side of online help. The help manager is given the
// addresses of the title and library-name buffers, so both live for the
// whole run.
#include "dialogs/help.h"

#include "display/main_window.h"
#include "packages/settings_record.h"
#include "pm/help.h"
#include "pm/win.h"
#include "resources/ids.h"

HWND HelpInstance = 0;
ULONG HelpAvailable = 0;

namespace {

constexpr LONG HelpNameSize = 20;
char HelpWindowTitle[HelpNameSize] = "";
char HelpLibraryName[HelpNameSize] = "";

// The help table would be named by resource id; the program defines none.
constexpr ULONG_PTR HelpTableResource = 0xFFFF0000u | HelpTableId;

void ShowHelpError(const char* text) { WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "Error", 0, MB_OK | MB_ERROR); }

bool LoadHelpString(ULONG id, char* buffer) { return WinLoadString(hab, 0, id, HelpNameSize, buffer) != 0; }

HELPINIT HelpInitRecord() {
  HELPINIT init = {};
  init.cb = sizeof(HELPINIT);
  init.ulReturnCode = 0;
  init.pszTutorialName = nullptr;
  init.phtHelpTable = HelpTableResource;
  init.hmodHelpTableModule = 0;
  init.hmodAccelActionBarModule = 0;
  init.idAccelTable = 0;
  init.idActionBar = 0;
  init.pszHelpWindowTitle = HelpWindowTitle;
  init.fShowPanelId = CMIC_HIDE_PANEL_ID;
  init.pszHelpLibraryName = HelpLibraryName;
  return init;
}

// Sends a request to the help instance; a refusal is shown every time.
void RequestHelp(ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (HelpAvailable == 0) return;
  if (LONGFROMMR(WinSendMsg(HelpInstance, msg, mp1, mp2)) != 0) ShowHelpError("Unable to display help");
}

}  // namespace

void InitHelp() {
  HelpAvailable = 0;
  if (!LoadHelpString(StrHelpTitle, HelpWindowTitle) || !LoadHelpString(StrHelpLibrary, HelpLibraryName)) {
    ShowHelpError("Unable to load string");
    return;
  }
  HELPINIT init = HelpInitRecord();
  HelpInstance = WinCreateHelpInstance(hab, &init);
  if (HelpInstance == 0 || init.ulReturnCode != 0) {
    ShowHelpError("Unable create help instance");
    return;
  }
  if (!WinAssociateHelpInstance(HelpInstance, MainFrame)) {
    ShowHelpError("Unable to associate help instance");
    return;
  }
  HelpAvailable = 1;
}

void ShowHelpIndex() { RequestHelp(HM_HELP_INDEX, MPVOID, MPVOID); }

void ShowUsingHelp() { RequestHelp(HM_DISPLAY_HELP, MPVOID, MPVOID); }

void ShowHelpPanel(USHORT panelId) { RequestHelp(HM_DISPLAY_HELP, MPFROMSHORT(panelId), MPFROMSHORT(HM_RESOURCEID)); }

void DestroyHelp() {
  if (HelpInstance != 0) WinDestroyHelpInstance(HelpInstance);
  HelpInstance = 0;
  HelpAvailable = 0;
}
