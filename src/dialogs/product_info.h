// SPDX-License-Identifier: GPL-2.0-or-later
// The product information dialog "About Quillday" (template 4104): the
// program's name, version, two pictures and the maker's lines.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

constexpr const char* ProductVersion = "2.0";

MRESULT ProductInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
