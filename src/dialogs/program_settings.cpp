// SPDX-License-Identifier: GPL-2.0-or-later
// The Program Settings dialog. Its controls are the working copy of the
// settings; Settings change only when OK or Save is pressed.
#include "dialogs/program_settings.h"

#include "dialogs/dialog_common.h"
#include "dialogs/help.h"
#include "packages/profile_store.h"
#include "packages/settings_record.h"
#include "pm/win.h"
#include "resources/ids.h"

namespace {

struct OptionBox {
  USHORT id;
  USHORT* setting;
};

// The check boxes and the settings they stand for.
const OptionBox OptionBoxes[] = {
    {ProgSaveFileCheck, &Settings.SaveFile},       {ProgJustifyCheck, &Settings.JustifyText},
    {ProgUpdateDailyCheck, &Settings.UpdateDaily}, {ProgTopmostCheck, &Settings.Topmost},
    {ProgBlankLinesCheck, &Settings.BlankLines},
};

void SetCheck(HWND dialog, USHORT id, bool checked) {
  WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
}

bool IsChecked(HWND dialog, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
}

// An unset or unknown method is shown as Date.
USHORT MethodRadio(LONG method) {
  switch (method) {
    case QuoteMethodRandom: return ProgRandomRadio;
    case QuoteMethodIncremental: return ProgIncrementalRadio;
    default: return ProgDateRadio;
  }
}

MRESULT InitDialog(HWND dialog) {
  SetCheck(dialog, MethodRadio(Settings.QuoteMethod), true);
  for (const OptionBox& box : OptionBoxes) SetCheck(dialog, box.id, *box.setting != 0);
  return 0;
}

// The method keeps its value when no radio button reports checked.
void ApplyControls(HWND dialog) {
  if (IsChecked(dialog, ProgDateRadio)) {
    Settings.QuoteMethod = QuoteMethodDate;
  } else if (IsChecked(dialog, ProgIncrementalRadio)) {
    Settings.QuoteMethod = QuoteMethodIncremental;
  } else if (IsChecked(dialog, ProgRandomRadio)) {
    Settings.QuoteMethod = QuoteMethodRandom;
  }
  for (const OptionBox& box : OptionBoxes) *box.setting = IsChecked(dialog, box.id) ? 1 : 0;
}

// Stores the six settings, then confirms once they are stored or says why
// they are not.
void SaveSettingsToProfile(HWND dialog) {
  PROFILESTORE store = OpenProfileStore();
  StoreProfileData(&store, "JustifyText", &Settings.JustifyText, 2);
  StoreProfileData(&store, "SaveFile", &Settings.SaveFile, 2);
  StoreProfileData(&store, "Topmost", &Settings.Topmost, 2);
  StoreProfileData(&store, "BlankLines", &Settings.BlankLines, 2);
  StoreProfileData(&store, "UpdateDaily", &Settings.UpdateDaily, 2);
  StoreProfileData(&store, "QuoteMethod", &Settings.QuoteMethod, 4);
  if (const int error = CloseProfileStore(&store)) {
    TellStoreFailure(dialog, error);
    return;
  }
  WinMessageBox(HWND_DESKTOP, dialog, "Settings have been saved.", "Program Settings", 0, MB_OK | MB_INFORMATION);
}

MRESULT Command(HWND dialog, USHORT id) {
  switch (id) {
    case DID_OK:
    case ProgSaveButton:
      ApplyControls(dialog);
      if (id == ProgSaveButton) SaveSettingsToProfile(dialog);
      WinDismissDlg(dialog, DID_OK);
      break;
    case DID_CANCEL: WinDismissDlg(dialog, DID_OK); break;
    case HelpButtonId: ShowHelpPanel(HelpPanelProgramSettings); break;
    default: break;
  }
  return 0;
}

}  // namespace

MRESULT ProgramSettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_COMMAND: return Command(dialog, SHORT1FROMMP(mp1));
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}
