// SPDX-License-Identifier: GPL-2.0-or-later
// The window procedure of the client window, class "Quillday".
#pragma once

#include "pm/os2def.h"

constexpr const char* ClientClassName = "Quillday";

MRESULT ClientWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
