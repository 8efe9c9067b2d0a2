// SPDX-License-Identifier: GPL-2.0-or-later
// The Package Settings dialog (template 4098): turns packages on and off by
// renaming them between ".QDP" and ".OFF", and assigns each enabled package
// its font face and size. Also the directory lister the other dialogs use.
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

// Lists the names of the plain files of the current directory that match
// pattern into the dialog's list box, sorted ascending, leaving out
// "BPMCC.DLL"; empties the list first when clear is set.
void FillFileList(HWND dialog, USHORT listId, const char* pattern, BOOL clear);

// The file name the package gets when it is switched: everything from its
// last '.' becomes ".OFF" when the letter after that '.' is 'Q' or 'q',
// else ".QDP" (a name without '.' gets the ending added). newName holds
// ItemTextSize + 4 bytes.
void SwitchedPackageName(const char* name, char* newName);
