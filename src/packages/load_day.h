// SPDX-License-Identifier: GPL-2.0-or-later
// The steps of LoadDay that other programs reuse: the package tool's
// "today" prints the day's readings with them, choosing the day itself,
// without writing QUILLDAY.TXT, any profile or the Incremental counter.
#pragma once

#include <cstdio>

#include "packages/entry_list.h"
#include "pm/dos.h"

// A running search for the enabled package files ("*.QDP") of the current
// directory.
struct PackageSearch {
  HDIR Dir;
  FILEFINDBUF3 Found;  // the file found last: only its name is filled in
};

// Starts the search. False when the directory holds no enabled package file;
// the search is then already closed.
bool StartPackageSearch(PackageSearch* search);

// Reads the shown day of every file the search returns, the one already
// found first, in the order returned, and closes the search. Each package
// with a reading is appended to the EntryList with its font from
// QUILLDAY.INI (only read, never written); when textFile is not null each
// package's lines are written to it as "\n"-ended lines. Reads DayIndex and
// the QuoteMethod and PlanOffset settings, which the caller sets first.
void ReadFoundPackages(PackageSearch* search, FILE* textFile);

// The profile keys of a package's font: the file name as found followed by
// "_fontname" or "_fontsize". FormFontKey fills key (ProfileKeySize bytes)
// and is false when the key would exceed 255 characters; such a package
// always gets the default font.
constexpr size_t ProfileKeySize = 256;
constexpr const char* FontNameSuffix = "_fontname";
constexpr const char* FontSizeSuffix = "_fontsize";
bool FormFontKey(char* key, const char* fileName, const char* suffix);
