// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the program's resources that the layer looks them up in.
#include "resources/resources.h"

const PMRESOURCES QuilldayResources = {
    ProgramMenus,    ProgramMenuCount,    // menus
    &MainAccelTable, 1,                   // accelerator tables
    ProgramDialogs,  ProgramDialogCount,  // dialog templates
    ProgramStrings,  ProgramStringCount,  // strings
    ProgramBitmaps,  ProgramBitmapCount,  // bitmaps and the icon
};
