// SPDX-License-Identifier: GPL-2.0-or-later
// The pop-up menu of a reading on the page (button 2, the menu key or
// Shift+F10), and the commands that move through the packages of the page.
#pragma once

#include "pm/os2def.h"

// WM_CONTEXTMENU of the client window: the menu of the reading under the
// pointer (mp2's high 16 bits non-zero) or of the reading with the
// keyboard's attention, shown at the pointer or at that reading's top.
void ShowReadingMenu(HWND client, MPARAM mp1, MPARAM mp2);

// WM_INITMENU of the menu's Go to: an item for each package on the page,
// the reading the menu is for checked.
void InitGoToMenu(HWND submenu);

// Carries out the reading menu's commands, Next and Previous package and Go
// to's items; false for any other command.
bool HandleReadingCommand(USHORT command);

// Destroys the menu last shown; the client window's WM_DESTROY calls it.
void DestroyReadingMenu();
