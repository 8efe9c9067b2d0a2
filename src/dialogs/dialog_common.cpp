// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialogs/dialog_common.h"

#include "pm/win.h"

// Outlives the dialog that sets it: the opening command reads it after the dialog has closed.
USHORT ReloadRequested = 0;

SHORT SelectedIndex(HWND dialog, USHORT listId) {
  // The cast to a signed SHORT turns the reply 0xFFFF (LIT_NONE) into -1, which callers catch with
  // index < 0.
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
}

void QueryItemText(HWND dialog, USHORT listId, SHORT index, char* text) {
  // Leaves a valid empty string if the list copies nothing.
  text[0] = '\0';
  WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMTEXT, MPFROM2SHORT(index, ItemTextSize), MPFROMP(text));
  // Guarantees termination: a longer item is cut to 255 characters.
  text[ItemTextSize - 1] = '\0';
}

bool QuerySelectedText(HWND dialog, USHORT listId, char* text) {
  const SHORT index = SelectedIndex(dialog, listId);
  text[0] = '\0';
  // Stops -1 from being sent on as an item index.
  if (index < 0) return false;
  QueryItemText(dialog, listId, index, text);
  return true;
}

void SelectItem(HWND dialog, USHORT listId, SHORT index) {
  WinSendDlgItemMsg(dialog, listId, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
}

void ClearSelection(HWND dialog, USHORT listId) {
  WinSendDlgItemMsg(dialog, listId, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
}

void ShowOops(HWND dialog, const char* text, const char* caption) {
  WinMessageBox(HWND_DESKTOP, dialog, text, caption, 0, MB_OK | MB_INFORMATION);
}
