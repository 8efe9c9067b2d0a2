// SPDX-License-Identifier: GPL-2.0-or-later
// The commands of qdp-sword, the part of qdp that reads SWORD Bible modules:
// what they share (finding the module, writing the package, warnings).
#pragma once

#include <string>
#include <vector>

#include "made_package.h"
#include "plain_text.h"
#include "tools/scripture/bible.h"

int RunMakeCommand(const std::vector<std::string>& args);
int RunVersesCommand(const std::vector<std::string>& args);
int RunModulesCommand(const std::vector<std::string>& args);

// "qdp: message" on standard error; returns the failure status.
int SwordFailure(const std::string& message);

// The module asked for by name or abbreviation, the King James Version when
// `asked` is empty; null after saying on standard error what to install.
const BibleModule* ModuleAsked(const std::string& asked);

// "King James Version (KJV)" in code page 850, for titles and descriptions.
std::string ModuleLabel(const BibleModule& module, PlainTextReport& report);
// "KJV" in code page 850: the module's abbreviation (its name when the
// module gives none), "" when the abbreviation is its description.
std::string ModuleShortName(const BibleModule& module, PlainTextReport& report);

// Prints one "qdp: warning: " line per converted character.
void WarnConversions(const PlainTextReport& report);

// Checks the days, and writes the package through a temporary file renamed
// over `path`; termination signals wait until the file is whole, so that a
// stopped command leaves no temporary behind. Returns the exit status.
int WritePackage(const MadePackage& made, const std::string& path);
