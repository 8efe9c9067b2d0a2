// SPDX-License-Identifier: GPL-2.0-or-later
// The References viewer. It holds at most one reference module at a time:
// viewing the next releases the one before, and the dialog's end releases
// the last, so no module or picture outlives the dialog.
#include "dialogs/references.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_common.h"
#include "dialogs/folder_list.h"
#include "packages/settings_record.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace {

constexpr LONG TitleSize = 60;  // at most 59 characters of a module's title
constexpr LONG PictureSide = 325;

constexpr const char* LoadFailedText =
    "This is either not a valid reference, or your system's library path needs to be changed. Make sure your "
    "CONFIG.SYS contains a single dot in the LIBPATH line. Example: \"LIBPATH=.;C:\\OS2\\DLL;C:\\;\" You will "
    "need to restart your system after any changes you make.";

char ReferenceName[ItemTextSize] = "";

struct LoadedReference {
  HMODULE module;
  HBITMAP picture;
};
LoadedReference Loaded = {0, 0};

void ReleaseReference() {
  if (Loaded.picture != 0) GpiDeleteBitmap(Loaded.picture);
  if (Loaded.module != 0) DosFreeModule(Loaded.module);
  Loaded = {0, 0};
}

MRESULT InitDialog(HWND dialog) {
  FillFileList(dialog, RefList, "*.DLL", TRUE);
  ReferenceName[0] = '\0';
  return 0;
}

void ChooseReference(HWND dialog) {
  char fileName[ItemTextSize];
  QuerySelectedText(dialog, RefList, fileName);
  ReferenceNameOf(fileName, ReferenceName);
}

MRESULT Control(HWND dialog, USHORT id, USHORT code) {
  if (id != RefList) return 0;
  if (code == LN_SELECT) ChooseReference(dialog);
  if (code == LN_ENTER) WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(RefViewButton), MPVOID);
  return 0;
}

// A module without a title string is titled by its name.
void ShowTitle(HWND dialog, HMODULE module) {
  char title[TitleSize];
  if (WinLoadString(hab, module, 1, TitleSize, title) == 0) std::strncpy(title, ReferenceName, TitleSize - 1);
  title[TitleSize - 1] = '\0';
  WinSetWindowText(dialog, title);
}

// A module without a picture leaves the picture control empty.
HBITMAP ShowPicture(HWND dialog, HMODULE module) {
  const HPS hps = WinGetPS(dialog);
  const HBITMAP picture = GpiLoadBitmap(hps, module, 1, PictureSide, PictureSide);
  WinSendDlgItemMsg(dialog, RefPicture, SM_SETHANDLE, MPFROMLONG(picture), MPVOID);
  WinReleasePS(hps);
  return picture;
}

void ViewReference(HWND dialog) {
  if (ReferenceName[0] == '\0') {
    ShowOops(dialog, "First select a reference to view.");
    return;
  }
  HMODULE module = 0;
  if (DosLoadModule(nullptr, 0, ReferenceName, &module) != NO_ERROR) {
    WinMessageBox(HWND_DESKTOP, dialog, LoadFailedText, "Unable to load reference file", 0, MB_OK | MB_WARNING);
    return;
  }
  ShowTitle(dialog, module);
  const HBITMAP picture = ShowPicture(dialog, module);
  ReleaseReference();
  Loaded = {module, picture};
}

MRESULT Command(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (SHORT1FROMMP(mp1)) {
    case RefViewButton: ViewReference(dialog); return 0;
    case DID_OK:
    case DID_CANCEL:
      ReleaseReference();
      WinDismissDlg(dialog, DID_OK);
      return 0;
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}

}  // namespace

MRESULT ReferencesDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitDialog(dialog);
    case WM_CONTROL: return Control(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_COMMAND: return Command(dialog, msg, mp1, mp2);
    // A dialog that ends any other way (a quit during its loop) still lets
    // its reference go.
    case WM_DESTROY: ReleaseReference(); return WinDefDlgProc(dialog, msg, mp1, mp2);
    default: return WinDefDlgProc(dialog, msg, mp1, mp2);
  }
}

void ReferenceNameOf(const char* fileName, char* name) {
  const size_t length = std::min(std::strcspn(fileName, "."), ItemTextSize - 1);
  std::memcpy(name, fileName, length);
  name[length] = '\0';
}
