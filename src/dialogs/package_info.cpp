// SPDX-License-Identifier: GPL-2.0-or-later
// The "About Packages" dialog. It keeps nothing beyond its controls; OK and
// Escape end it through the default dialog procedure.
#include "dialogs/package_info.h"

#include "dialogs/dialog_common.h"
#include "dialogs/folder_list.h"
#include "packages/entry_list.h"
#include "packages/package_reader.h"
#include "pm/win.h"

namespace {

constexpr const char* NoPackagesText = "No Quillday packages were found in the current directory.";

// Selecting the first package shows its description through LN_SELECT.
MRESULT InitDialog(HWND dialog) {
  FillFileList(dialog, InfoList, EnabledPackagePattern, TRUE);
  FillFileList(dialog, InfoList, DisabledPackagePattern, FALSE);
  const SHORT count = static_cast<SHORT>(
      SHORT1FROMMR(WinSendDlgItemMsg(dialog, InfoList, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
  if (count > 0) {
    SelectItem(dialog, InfoList, 0);
  } else {
    WinSetDlgItemText(dialog, InfoDescription, NoPackagesText);
  }
  return 0;
}

void ShowDescription(HWND dialog) {
  char package[ItemTextSize];
  if (QuerySelectedText(dialog, InfoList, package)) {
    WinSetDlgItemText(dialog, InfoDescription, ReadPackageDescription(package));
  }
}

}  // namespace

MRESULT PackageInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == InfoList && SHORT2FROMMP(mp1) == LN_SELECT) ShowDescription(dialog);
      return 0;
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}
