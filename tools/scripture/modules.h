// SPDX-License-Identifier: GPL-2.0-or-later
// The installed Bible modules as records, without SWORD: a module's names,
// finding one by what a user calls it, and the signature of its data. Code
// that must start without SWORD (Tomus's front) uses these on a record of
// the modules kept from an earlier run.
#pragma once

#include <string>
#include <vector>

struct BibleModule {
  std::string name;          // SWORD's module name, "engKJV2006eb"
  std::string abbreviation;  // "KJV"
  std::string description;   // "King James Version"
};

// The module a user names by its name or abbreviation (name first), letter
// case ignored, among modules; null when none is named so.
const BibleModule* FindModuleIn(const std::vector<BibleModule>& modules, const std::string& asked);
// The King James module when there is one, else the first; null when none.
const BibleModule* DefaultModuleIn(const std::vector<BibleModule>& modules);

// The signature of a module's data and of the plain text made of it: its
// name, version, the revision of the library's plain text, and the name,
// size and time of every file in its data folder.
std::string DataSignature(const std::string& name, const std::string& version, const std::string& dataPath);

// Makes a relative SWORD_PATH absolute from the working folder, so that it
// still names the same folder once the program has left that folder (SWORD
// is never asked from the working folder: see bible.cpp).
void MakeSwordPathAbsolute();
