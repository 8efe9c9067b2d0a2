// SPDX-License-Identifier: GPL-2.0-or-later
// The record of the installation, filled from SWORD.
#include "tools/tomus/current_installation.h"

#include "tools/scripture/bible.h"

// Fills one record of the installation by listing what to watch, taking its state, then asking
// SWORD for its modules. RecordStates needs both lists filled first, and each module adds one
// entry to all three module lists, which KeepInstalledModules reads by a shared index.
InstalledModules CurrentInstallation() {
  InstalledModules installed;
  installed.variables = {"SWORD_PATH", "HOME", "ALLUSERSPROFILE", "TOMUS_ALL_LOCALES"};
  installed.watched = SwordConfigurationPaths();
  RecordStates(&installed);
  for (const BibleModule& module : BibleModules()) {
    const std::string version = ModuleEntry(module, "Version");
    installed.modules.push_back(module);
    installed.versions.push_back(version.empty() ? "?" : version);
    installed.dataPaths.push_back(ModuleEntry(module, "AbsoluteDataPath"));
  }
  return installed;
}
