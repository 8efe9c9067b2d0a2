// The table of the program's resources that the layer looks them up in.
#include "resources/resources.h"

const PMRESOURCES QuilldayResources = {
    &MainMenu, 1,                         // menus
    &MainAccelTable, 1,                   // accelerator tables
    nullptr, 0,                           // dialog templates
    ProgramStrings, ProgramStringCount,   // strings
    nullptr, 0,                           // bitmaps
};
