// SPDX-License-Identifier: GPL-2.0-or-later
// The program's string table.
#include "pm/resource.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

const PMSTRING StringEntries[] = {
    {StrHelpTitle, "Quillday Help"},
    {StrHelpLibrary, "QUILLDAY.HLP"},
};

}  // namespace

const PMSTRING* const ProgramStrings = StringEntries;
// Counted from the array itself, so a string added above reaches the program's resource table
// without another edit.
const size_t ProgramStringCount = sizeof StringEntries / sizeof StringEntries[0];
