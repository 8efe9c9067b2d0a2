// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes. The call lives in the Qt-free half of the layer so that code
// without a window system can report through it: with the window system up
// it is a modal box; without it the text goes to standard error. Tests
// intercept it (pm/seams/seam.h).
#pragma once

#include "pm/os2def.h"

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008

#define MB_NOICON 0x0000
#define MB_CUANOTIFICATION 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_WARNING 0x0020
#define MB_ICONEXCLAMATION 0x0020
#define MB_INFORMATION 0x0030
#define MB_ICONASTERISK 0x0030
#define MB_ERROR 0x0040
#define MB_ICONHAND 0x0040

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// Shows the text with the caption; returns the MBID_* of the button pressed.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);
