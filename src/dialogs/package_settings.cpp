// SPDX-License-Identifier: GPL-2.0-or-later
// The Package Settings dialog. The lists are its working state; the dialog
// itself remembers the package chosen last and what the user did last, so
// that OK can ask about a font chosen but not assigned. The lists hold the
// packages' file names, which the font keys are formed from; the line above
// them names the chosen package by its title.
#include "dialogs/package_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/dialog_common.h"
#include "dialogs/folder_list.h"
#include "dialogs/help.h"
#include "dialogs/package_fonts.h"
#include "dialogs/package_switch.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "packages/package_reader.h"
#include "packages/profile_store.h"
#include "packages/settings_record.h"
#include "pm/win.h"
#include "resources/ids.h"

USHORT LastPackageAction = ActionNone;

namespace {

// The package the user chose last in the Enabled or Disabled list.
char SelectedPackage[ItemTextSize] = "";

constexpr const char* NothingToSwitchText = "First highlight a package to turn on or off.";
constexpr const char* NothingToAssignText = "First choose a package, font, and size.";
constexpr const char* QuestionCaption = "PackageSettings";

bool IsDisabledName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && (dot[1] == 'O' || dot[1] == 'o');
}

void FillPackageLists(HWND dialog) {
  FillFileList(dialog, PkgEnabledList, EnabledPackagePattern, TRUE);
  FillFileList(dialog, PkgDisabledList, DisabledPackagePattern, TRUE);
}

// The chosen package's title, or nothing while no package is chosen.
void ShowPackageName(HWND dialog) {
  WinSetDlgItemText(dialog, PkgNameLine, SelectedPackage[0] == '\0' ? "" : ReadPackageTitle(SelectedPackage));
}

MRESULT InitDialog(HWND dialog) {
  ReloadRequested = 0;
  LastPackageAction = ActionNone;
  FillPackageLists(dialog);
  FillFontList(dialog, PkgFontList);
  FillSizeList(dialog, PkgSizeList);
  SelectedPackage[0] = '\0';
  return 0;
}

// ---- Choices in the lists ------------------------------------------------------------

// Shows the chosen package's stored font and size. These selections are not
// the user's choice: the caller marks the package as chosen afterwards, so
// no change is pending.
void ChooseEnabledPackage(HWND dialog) {
  const SHORT index = SelectedIndex(dialog, PkgEnabledList);
  if (index < 0) return;
  ClearSelection(dialog, PkgDisabledList);
  QueryItemText(dialog, PkgEnabledList, index, SelectedPackage);
  if (SelectedPackage[0] == '\0') return;
  ShowStoredFont(dialog, SelectedPackage, PkgFontList, PkgSizeList);
  LastPackageAction = ActionChoseEnabled;
}

void ChooseDisabledPackage(HWND dialog) {
  const SHORT index = SelectedIndex(dialog, PkgDisabledList);
  if (index < 0) return;
  QueryItemText(dialog, PkgDisabledList, index, SelectedPackage);
  ClearSelection(dialog, PkgEnabledList);
  ClearSelection(dialog, PkgFontList);
  ClearSelection(dialog, PkgSizeList);
  LastPackageAction = ActionChoseDisabled;
}

// A font or size can only be chosen for an enabled package.
void ChooseFontOrSize(HWND dialog, USHORT listId) {
  if (SelectedIndex(dialog, listId) < 0) return;
  if (SelectedPackage[0] == '\0' || IsDisabledName(SelectedPackage)) {
    ClearSelection(dialog, listId);
    return;
  }
  LastPackageAction = listId;
}

MRESULT Control(HWND dialog, USHORT id, USHORT code) {
  if (code == LN_ENTER && (id == PkgEnabledList || id == PkgDisabledList)) {
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(PkgOnOffButton), MPVOID);
    return 0;
  }
  if (code != LN_SELECT) return 0;
  switch (id) {
    case PkgEnabledList:
      ChooseEnabledPackage(dialog);
      ShowPackageName(dialog);
      break;
    case PkgDisabledList:
      ChooseDisabledPackage(dialog);
      ShowPackageName(dialog);
      break;
    case PkgFontList:
    case PkgSizeList: ChooseFontOrSize(dialog, id); break;
    default: break;
  }
  return 0;
}

// ---- Commands --------------------------------------------------------------------------

void SwitchPackage(HWND dialog) {
  ClearSelection(dialog, PkgSizeList);
  ClearSelection(dialog, PkgFontList);
  if (SelectedPackage[0] == '\0') {
    ShowOops(dialog, NothingToSwitchText);
    return;
  }
  char newName[ItemTextSize + 4];
  SwitchedPackageName(SelectedPackage, newName);
  RenamePackageFile(SelectedPackage, newName);
  FillPackageLists(dialog);
  SelectedPackage[0] = '\0';
  ShowPackageName(dialog);
  ReloadRequested = 1;
  LastPackageAction = ActionSwitched;
}

void AssignFont(HWND dialog) {
  if (SelectedIndex(dialog, PkgEnabledList) < 0 || SelectedIndex(dialog, PkgFontList) < 0 ||
      SelectedIndex(dialog, PkgSizeList) < 0) {
    ShowOops(dialog, NothingToAssignText);
    return;
  }
  char face[ItemTextSize];
  char sizeText[ItemTextSize];
  QuerySelectedText(dialog, PkgEnabledList, SelectedPackage);
  QuerySelectedText(dialog, PkgFontList, face);
  QuerySelectedText(dialog, PkgSizeList, sizeText);
  const SHORT size = static_cast<SHORT>(std::atoi(sizeText));
  if (const int error = StorePackageFont(SelectedPackage, face, size)) {
    TellStoreFailure(dialog, error);
    return;
  }
  ApplyFontToEntries(SelectedPackage, face, size);
  Relayout(0);
  ReloadRequested = 1;
  LastPackageAction = ActionAssigned;
}

// OK with a font or size chosen but not assigned asks once whether to go
// back; Yes keeps the dialog open for Assign.
void CloseOnOk(HWND dialog) {
  if (LastPackageAction == ActionChoseFont || LastPackageAction == ActionChoseSize) {
    LastPackageAction = ActionAsked;
    char question[ItemTextSize + 128];
    std::snprintf(question, sizeof question,
                  "Font settings were changed for %s. Do you want to go back and assign the new font before "
                  "exiting?",
                  SelectedPackage);
    const ULONG answer = WinMessageBox(HWND_DESKTOP, dialog, question, QuestionCaption, 0, MB_YESNO | MB_ERROR);
    if (answer == MBID_NO) WinDismissDlg(dialog, DID_OK);
    return;
  }
  WinDismissDlg(dialog, DID_OK);
}

MRESULT Command(HWND dialog, USHORT id) {
  switch (id) {
    case PkgOnOffButton: SwitchPackage(dialog); break;
    case PkgAssignButton: AssignFont(dialog); break;
    case DID_OK: CloseOnOk(dialog); break;
    case DID_CANCEL: WinDismissDlg(dialog, DID_OK); break;
    case HelpButtonId: ShowHelpPanel(HelpPanelPackageSettings); break;
    default: break;
  }
  return 0;
}

}  // namespace

MRESULT PackageSettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_CONTROL: return Control(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_COMMAND: return Command(dialog, SHORT1FROMMP(mp1));
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}
