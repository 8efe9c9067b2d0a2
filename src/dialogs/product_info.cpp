// SPDX-License-Identifier: GPL-2.0-or-later
// The product information dialog: only the version line is filled in when
// it opens; OK and Escape end it through the default dialog procedure.
#include "dialogs/product_info.h"

#include <cstdio>

#include "pm/win.h"

MRESULT ProductInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_INITDLG) return WinDefDlgProc(dialog, msg, mp1, mp2);
  char version[32];
  std::snprintf(version, sizeof version, "Version %s", ProductVersion);
  WinSetDlgItemText(dialog, AboutVersionLine, version);
  return 0;
}
