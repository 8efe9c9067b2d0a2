// SPDX-License-Identifier: GPL-2.0-or-later
// The "About Packages" dialog (template 4107): every package file of the
// current directory, enabled and disabled, with the description of the one
// chosen.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT PackageInfoDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
