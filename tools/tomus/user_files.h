// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's files in the user's folders: where they go (the XDG base
// directories), what they are called when a name comes from outside (a
// module's name), and how they are read and written (whole or not at all,
// never waiting on a fifo or a device).
#pragma once

#include <string>
#include <string_view>

// Tomus's folder of one kind: "tomus" in the user's base folder that
// PmUserBaseDirectory gives; empty when there is none.
std::string UserDirectory(const char* variable, const char* fallback);

// One file name for any text, different texts giving different names:
// ASCII letters, digits, '_' and '-' are kept and every other byte becomes
// %XX, so the name holds no '/', never starts with '.' and cannot climb out
// of its folder. An empty or long text is named "%%" and a hash of it.
std::string SafeFileName(std::string_view text);

// Makes the folder, then replaces path with bytes through a hidden, locked
// temporary file beside it (pm/replace_file.h); false when any step fails
// (then path is as it was and no temporary file is left).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Reads a whole regular file of at most maxBytes into bytes; false for a
// missing, larger or unreadable file and for anything that is not a
// regular file (a fifo is refused, never waited on).
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string* bytes);

// SWORD looks for modules in the current folder before the user's and the
// system's places, so a folder someone else prepared could choose the
// modules, and so the names, Tomus reads. Tomus reads only the places that
// do not depend on where it is started: it changes to the root folder
// (after making a relative SWORD_PATH absolute, since that one was asked
// for). Both programs call this first.
void LeaveWorkingFolder();
