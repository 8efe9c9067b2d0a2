// SPDX-License-Identifier: GPL-2.0-or-later
// The Package Settings dialog. The lists are its working state; the dialog
// itself remembers the package chosen last and what the user did last, so
// that OK can ask about a font chosen but not assigned.
#include "dialogs/package_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/dialog_common.h"
#include "dialogs/help.h"
#include "dialogs/package_fonts.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "pm/dos.h"
#include "pm/win.h"
#include "resources/ids.h"

USHORT LastPackageAction = ActionNone;

namespace {

// The package the user chose last in the Enabled or Disabled list.
char SelectedPackage[ItemTextSize] = "";

constexpr const char* ControlLibraryFile = "BPMCC.DLL";
constexpr const char* NothingToSwitchText = "First highlight a package to turn on or off.";
constexpr const char* NothingToAssignText = "First choose a package, font, and size.";
constexpr const char* QuestionCaption = "PackageSettings";
// How many numbered names (NAME.1.bak ...) a copy moved aside may try.
constexpr int MaxAsideNumber = 1000;

bool IsDisabledName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && (dot[1] == 'O' || dot[1] == 'o');
}

void FillPackageLists(HWND dialog) {
  FillFileList(dialog, PkgEnabledList, EnabledPackagePattern, TRUE);
  FillFileList(dialog, PkgDisabledList, DisabledPackagePattern, TRUE);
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
    case PkgEnabledList: ChooseEnabledPackage(dialog); break;
    case PkgDisabledList: ChooseDisabledPackage(dialog); break;
    case PkgFontList:
    case PkgSizeList: ChooseFontOrSize(dialog, id); break;
    default: break;
  }
  return 0;
}

// ---- Commands --------------------------------------------------------------------------

// True when the two files hold the same bytes; false when they differ or
// either cannot be read.
bool SameContents(const char* first, const char* second) {
  std::FILE* a = std::fopen(first, "rb");
  std::FILE* b = std::fopen(second, "rb");
  bool same = a && b;
  char bufferA[4096];
  char bufferB[4096];
  while (same) {
    const size_t gotA = std::fread(bufferA, 1, sizeof bufferA, a);
    const size_t gotB = std::fread(bufferB, 1, sizeof bufferB, b);
    same = gotA == gotB && std::memcmp(bufferA, bufferB, gotA) == 0 && !std::ferror(a) && !std::ferror(b);
    if (gotA < sizeof bufferA) break;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  return same;
}

// Renames from to to unless to exists. Falls back to a hard link and the
// removal of from where the file system cannot rename that way.
bool RenameWithoutReplacing(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return link(from, to) == 0 && unlink(from) == 0;
}

// Moves the package file name aside to a free name that is neither a
// package nor a disabled package: NAME.bak, else NAME.1.bak, NAME.2.bak ...
// The name chosen is left in aside.
bool MoveAside(const char* name, char* aside, size_t asideSize) {
  for (int number = 0; number < MaxAsideNumber; ++number) {
    if (number == 0) {
      std::snprintf(aside, asideSize, "%s.bak", name);
    } else {
      std::snprintf(aside, asideSize, "%s.%d.bak", name, number);
    }
    if (RenameWithoutReplacing(name, aside)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Renames the package file. When the other copy (the same name in the other
// state) exists and holds different bytes, it is another package: it is
// first moved aside (NAME.OFF.bak, say), so that switching never destroys
// it, and moved back if the switch then fails. An identical copy is simply
// replaced. When the file to switch is gone, or the copy cannot be moved
// aside, nothing happens: no file is ever removed on the switch's behalf.
void RenamePackageFile(const char* name, const char* newName) {
  struct stat info;
  if (lstat(name, &info) != 0) return;
  const bool anotherCopy = lstat(newName, &info) == 0 && !S_ISDIR(info.st_mode) && !SameContents(name, newName);
  char aside[ItemTextSize + 32];
  if (anotherCopy && !MoveAside(newName, aside, sizeof aside)) return;
  if (std::rename(name, newName) != 0 && anotherCopy) RenameWithoutReplacing(aside, newName);
}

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
  StorePackageFont(SelectedPackage, face, size);
  ApplyFontToEntries(SelectedPackage, face, size);
  Relayout(0);
  ReloadRequested = 1;
  LastPackageAction = ActionAssigned;
}

// OK with a font or size chosen but not assigned asks once whether to go
// back; Yes keeps the dialog open for Assign.
void Finish(HWND dialog) {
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
    case DID_OK: Finish(dialog); break;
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

void FillFileList(HWND dialog, USHORT listId, const char* pattern, BOOL clear) {
  if (clear) WinSendDlgItemMsg(dialog, listId, LM_DELETEALL, MPVOID, MPVOID);
  FILEFINDBUF3 found;
  HDIR dir = HDIR_CREATE;
  ULONG count = 1;
  APIRET rc = DosFindFirst(pattern, &dir, FILE_NORMAL, &found, sizeof found, &count, FIL_STANDARD);
  if (rc != NO_ERROR) return;  // nothing found: the search is not open
  while (rc == NO_ERROR) {
    if (std::strcmp(found.achName, ControlLibraryFile) != 0) {
      WinSendDlgItemMsg(dialog, listId, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(found.achName));
    }
    count = 1;
    rc = DosFindNext(dir, &found, sizeof found, &count);
  }
  DosFindClose(dir);
}

void SwitchedPackageName(const char* name, char* newName) {
  const char* dot = std::strrchr(name, '.');
  const int kept = static_cast<int>(dot ? dot - name : std::strlen(name));
  const bool enabled = dot && (dot[1] == 'Q' || dot[1] == 'q');
  std::snprintf(newName, ItemTextSize + 4, "%.*s%s", kept, name, enabled ? ".OFF" : ".QDP");
}
