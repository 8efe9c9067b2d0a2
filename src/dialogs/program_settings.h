// SPDX-License-Identifier: GPL-2.0-or-later
// The Program Settings dialog (template 4120): the quote method and five
// on/off options. OK applies them to the running program, Save also stores
// them in QUILLDAY.INI, Cancel leaves them as they were.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT ProgramSettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
