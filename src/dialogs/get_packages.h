// SPDX-License-Identifier: GPL-2.0-or-later
// The Get Packages dialog (template 4130): reading plans of the package
// tool's catalogue, made into a package from an installed Bible module and
// added to the reading folder. The tool ("qdp", beside the program or on
// PATH) does the work as a child process; the dialog polls it on a timer,
// shows its progress and can stop it.
#pragma once

#include "pm/os2def.h"
#include "resources/dialog_items.h"

MRESULT GetPackagesDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
