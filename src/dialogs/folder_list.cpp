// SPDX-License-Identifier: GPL-2.0-or-later
// The folder lister: fills a dialog's list box with the current directory's
// files that match a pattern (the packages of Package Settings and Package
// Information, the picture libraries of References).
#include "dialogs/folder_list.h"

#include <cstring>

#include "pm/dos.h"
#include "pm/win.h"

namespace {

// The custom control library lies beside the packages and libraries but is
// none of them.
constexpr const char* ControlLibraryFile = "BPMCC.DLL";

}  // namespace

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
