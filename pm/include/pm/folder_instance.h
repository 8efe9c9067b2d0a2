// SPDX-License-Identifier: GPL-2.0-or-later
// One window per folder. The first start of the program in a folder owns a
// name on the user's session bus made from the folder's canonical path; a
// later start in the same folder asks that one to come to the front
// instead of opening a second window on the same settings. Starts in other
// folders are not affected. Without a session bus nothing is known of
// other starts, and every start runs on its own.
#pragma once

#include "pm/os2def.h"

enum class PmFolderClaim {
  Owned,     // this process is the first in the folder: go on starting
  Raised,    // the folder's window was brought to the front: end now
  NoAnswer,  // another process holds the folder but did not answer in time
  NoBus,     // no session bus: run on its own
};

// Claims the folder for this process, or asks its holder to come to the
// front. Needs the window system (WinInitialize) first.
PmFolderClaim PmClaimFolder(const char* folder);

// The window brought to the front when a later start in the claimed folder
// asks (0: none yet; the request is then answered and nothing moves).
void PmSetFolderWindow(HWND frame);
