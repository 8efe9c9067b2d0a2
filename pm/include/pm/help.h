// SPDX-License-Identifier: GPL-2.0-or-later
// The help manager: a help instance shows panels of a help library, a text
// file of panels in a small markup (docs/help-format.md).
#pragma once

#include "pm/os2def.h"

struct HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszTutorialName;
  ULONG_PTR phtHelpTable;  // a help table's address, or 0xFFFF0000 | resource id
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
};

#define CMIC_HIDE_PANEL_ID 0x0000
#define CMIC_SHOW_PANEL_ID 0x0001
#define CMIC_TOGGLE_PANEL_ID 0x0002

// Help manager messages, sent to the help instance.
#define HM_DISPLAY_HELP 0x0222
#define HM_HELP_INDEX 0x022B
#define HM_HELP_CONTENTS 0x022C
#define HM_DISMISS_WINDOW 0x0223

// HM_DISPLAY_HELP mp2.
#define HM_RESOURCEID 0
#define HM_PANELNAME 1

// Error codes (ulReturnCode and message results).
#define HMERR_NO_FRAME_WND_IN_CHAIN 0x00001001
#define HMERR_INVALID_ASSOC_APP_WND 0x00001002
#define HMERR_OPEN_LIB_FILE 0x00001006
#define HMERR_RESOURCE_NOT_FOUND 0x0000100A
#define HMERR_PANEL_NOT_FOUND 0x00001007
#define HMERR_LOAD_DLL 0x00001008

// Creates a help instance and loads its library; the handle is returned
// even when ulReturnCode reports a failure.
HWND WinCreateHelpInstance(HAB hab, HELPINIT* phinitHMInitStructure);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
