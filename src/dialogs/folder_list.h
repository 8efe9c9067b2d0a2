// SPDX-License-Identifier: GPL-2.0-or-later
// The folder lister the dialogs share: the names of the current directory's
// files that match a pattern, listed into a dialog's list box.
#pragma once

#include "pm/os2def.h"

// Lists the names of the plain files of the current directory that match
// pattern into the dialog's list box, sorted ascending, leaving out
// "BPMCC.DLL"; empties the list first when clear is set.
void FillFileList(HWND dialog, USHORT listId, const char* pattern, BOOL clear);
