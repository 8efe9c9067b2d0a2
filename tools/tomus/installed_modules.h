// SPDX-License-Identifier: GPL-2.0-or-later
// What Tomus knows of the installed SWORD modules without SWORD: a record
// of the installation kept in the cache. The record lets a search that finds its
// index there answer without opening SWORD at all; it holds the modules
// SWORD found and the state (size, time, inode) of every file and folder
// SWORD looks at for its configuration, so any install, removal or change
// of a module shows as a difference in one stat call.
#pragma once

#include <string>
#include <vector>

#include "tools/scripture/modules.h"

struct InstalledModules {
  std::vector<BibleModule> modules;    // in SWORD's order
  std::vector<std::string> versions;   // of each module ("?" when none)
  std::vector<std::string> dataPaths;  // of each module
  std::vector<std::string> watched;    // paths whose state is recorded
  std::vector<std::string> watchedStates;
  std::vector<std::string> variables;  // environment variables recorded
  std::vector<std::string> variableStates;
};

// Records the present state of the watched paths and variables; taken
// before SWORD reads the installation, so that a change while it reads
// shows on the next check.
void RecordStates(InstalledModules* installed);

// Where the record is kept: ${XDG_CACHE_HOME:-~/.cache}/tomus/modules;
// empty without a home or cache directory.
std::string InstalledModulesPath();
// Writes the record of an installation; removes the old record when it
// cannot.
void KeepInstalledModules(const InstalledModules& installed);
// Reads the record; false when it is missing, damaged, or when any watched
// path or variable differs from now (then only SWORD can say what is
// installed).
bool ReadInstalledModules(InstalledModules* installed);
