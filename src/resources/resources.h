// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own resources (module 0): the menu bar and accelerator table
// of the main window, the pop-up menu of a reading, the dialog templates, the
// string table and the bitmaps.
#pragma once

#include "pm/resource.h"

extern const PMMENU ProgramMenus[];
extern const size_t ProgramMenuCount;
extern const PMACCELTABLE MainAccelTable;
extern const PMSTRING* const ProgramStrings;
extern const size_t ProgramStringCount;
extern const PMDLGTEMPLATE* const ProgramDialogs;
extern const size_t ProgramDialogCount;
// Generated at build time from the pictures in resources/bitmaps.
extern const PMBITMAP* const ProgramBitmaps;
extern const size_t ProgramBitmapCount;

// The whole table, bound to the layer at start-up.
extern const PMRESOURCES QuilldayResources;
