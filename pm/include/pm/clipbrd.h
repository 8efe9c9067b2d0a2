// SPDX-License-Identifier: GPL-2.0-or-later
// The clipboard: the desktop's clipboard, so any other program can paste
// what is put here. CF_TEXT is code page 850 text, converted for the desktop.
#pragma once

#include "pm/os2def.h"

#define CF_TEXT 1
#define CF_BITMAP 2

#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_POINTER 0x0400
#define CFI_HANDLE 0x0200

BOOL WinOpenClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
// With CFI_POINTER, ulData is the address of giveable memory from
// DosAllocSharedMem holding a NUL-terminated text; the clipboard takes the
// memory over and frees it.
BOOL WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo);
// The text on the clipboard while it is open, or 0.
ULONG_PTR WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinCloseClipbrd(HAB hab);
