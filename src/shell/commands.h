// SPDX-License-Identifier: GPL-2.0-or-later
// Commands from the menu bar, the accelerators and the program itself, and
// the state of the menu items each time a submenu opens.
#pragma once

#include "pm/os2def.h"

// Carries out the command in the low 16 bits of mp1 (WM_COMMAND).
void HandleCommand(MPARAM mp1, MPARAM mp2);

// Enables and checks the items of the submenu that is about to open.
void HandleInitMenu(USHORT submenuId, HWND submenu);

void SetItemEnabled(HWND menu, USHORT itemId, BOOL enabled);
void SetItemChecked(HWND menu, USHORT itemId, BOOL checked);

// Non-zero hides the title bar, system menu, minimize/maximize buttons and
// menu bar; 0 shows them again.
void ApplyHideMenu(USHORT hide);
