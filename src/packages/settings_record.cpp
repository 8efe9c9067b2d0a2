// SPDX-License-Identifier: GPL-2.0-or-later
#include "packages/settings_record.h"

HAB hab = 0;

const SETTINGS InitialSettings = {
    QuoteMethodUnset,  // QuoteMethod
    0,                 // JustifyText
    0,                 // SaveFile
    1,                 // UpdateDaily
    0,                 // Topmost
    0,                 // BlankLines
    0,                 // PlanOffset
    0,                 // HideMenu
    0,                 // x
    0,                 // y
    400,               // cx
    400,               // cy
};
SETTINGS Settings = InitialSettings;

char DefaultFace[DefaultFaceSize] = "";
