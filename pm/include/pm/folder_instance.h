// SPDX-License-Identifier: GPL-2.0-or-later
// One window per folder. The first start of the program in a folder owns a
// name on the user's session bus made from the folder's device and inode; a
// later start in the same folder asks that one to come to the front
// instead of opening a second window on the same settings. Starts in other
// folders are not affected. Without a session bus nothing is known of
// other starts, and every start runs on its own.
#pragma once

#include <string>

#include "pm/os2def.h"

enum class PmFolderClaim {
  Owned,     // this process is the first in the folder: go on starting
  Raised,    // the folder's window was brought to the front: end now
  NoAnswer,  // another process holds the folder but did not answer in time, or not as a window does
  NoBus,     // no session bus: run on its own
};

// The session-bus name that stands for the folder:
// "org.quillday.Folder.D<device>_I<inode>", both numbers in decimal as
// `stat -c D%d_I%i FOLDER` writes them. Every path to one folder gives the
// same name, and two folders never share one, even removed ones that
// starts still run in. Empty when the folder cannot be examined.
std::string PmFolderBusName(const char* folder);

// Claims the folder for this process, or asks its holder to come to the
// front. Needs the window system (WinInitialize) first.
PmFolderClaim PmClaimFolder(const char* folder);

// The window brought to the front when a later start in the claimed folder
// asks (0: none yet; the request is then answered and nothing moves).
void PmSetFolderWindow(HWND frame);
