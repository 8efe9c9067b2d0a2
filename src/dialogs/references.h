// SPDX-License-Identifier: GPL-2.0-or-later
// The References viewer (template 4099): lists the reference modules
// (NAME.DLL) of the current directory and shows the chosen one's title and
// picture.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT ReferencesDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// The module name of a listed file: its name up to the first '.' ("MAPS"
// for MAPS.DLL, "A" for A.B.DLL), cut to fit name (ItemTextSize bytes).
void ReferenceNameOf(const char* fileName, char* name);
