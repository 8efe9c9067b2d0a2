// SPDX-License-Identifier: GPL-2.0-or-later
// The Package Settings dialog (template 4098): turns packages on and off by
// renaming them between ".QDP" and ".OFF", and assigns each enabled package
// its font face and size.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

// What the user did last; a font or size choice is pending (and OK asks
// about it) only while it is PkgFontList or PkgSizeList.
enum PackageAction : USHORT {
  ActionNone = 0,
  ActionChoseEnabled = PkgEnabledList,
  ActionChoseDisabled = PkgDisabledList,
  ActionChoseFont = PkgFontList,
  ActionChoseSize = PkgSizeList,
  ActionSwitched = PkgOnOffButton,
  ActionAssigned = PkgAssignButton,
  ActionAsked = 1,
};
extern USHORT LastPackageAction;

MRESULT PackageSettingsDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
