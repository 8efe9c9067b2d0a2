// SPDX-License-Identifier: GPL-2.0-or-later
// Where the program meets the desktop it is installed on: its installed data
// folder, the user's own folders and whether a window system can be
// reached. All are answered without starting the window system, so a
// program can decide what to do before it connects.
#pragma once

#include <string>

// The folder of the installed data, "share/quillday" beside the "bin" folder
// of the running program (so an installed tree can be moved as a whole);
// empty when the program does not run from such an installation, as in a
// build tree.
std::string PmInstalledDataDirectory();

// The same folder for a program at `executable`: its folder's parent joined
// with "share/quillday" when that is a folder, else empty.
std::string PmDataDirectoryBeside(const std::string& executable);

// The user's home folder: $HOME when it is an absolute path, else the one
// the password database names for the user (a relative HOME counts as
// unset, never as a folder below the current one); empty when neither is
// an absolute path.
std::string PmHomeDirectory();

// The user's base folder of one kind by the XDG base directory rules: the
// value of `variable` ("XDG_DATA_HOME", "XDG_CONFIG_HOME",
// "XDG_CACHE_HOME") when it is an absolute path, else `underHome`
// (".local/share", ".config", ".cache") in PmHomeDirectory(). A relative
// value is ignored, as the rules say. Empty when no absolute folder is
// found: the caller then has nowhere to keep the user's files.
std::string PmUserBaseDirectory(const char* variable, const char* underHome);

// False when the window system cannot be reached: no X display and no
// Wayland display for the platforms that need one. A platform that needs no
// display (QT_QPA_PLATFORM=offscreen, for pictures and tests) counts as
// reachable.
bool PmWindowSystemReachable();
