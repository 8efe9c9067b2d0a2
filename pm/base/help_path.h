// SPDX-License-Identifier: GPL-2.0-or-later
// Where a help library named by a bare file name is found.
#pragma once

#include <string>

// The path of the help library `bareName`, matched without regard to letter
// case: in the current folder first, then in each folder of `searchPath` (a
// colon-separated list, as the HELP variable holds; empty entries are
// skipped), then in `dataFolder` (skipped when empty). Empty when none of
// them holds it.
std::string PmFindHelpLibrary(const std::string& bareName, const std::string& searchPath,
                              const std::string& dataFolder);

// The same search along the HELP environment variable and the installed
// data folder of the program.
std::string PmLocateHelpLibrary(const std::string& bareName);
