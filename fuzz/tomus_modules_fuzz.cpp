// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the record of the installed modules that Tomus keeps in its cache
// ("modules"), read as a search from the cache reads it. What the reader
// accepts must be whole (a version and a data folder for every module, a
// state for every path and variable) and must survive being written and
// read back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/tomus/installed_modules.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// A private cache folder for the whole run, in memory where the system
// offers it.
const std::string& RecordPath() {
  static const std::string path = [] {
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qd-tomus-modules-fuzz-XXXXXX"
                                                       : "/tmp/qd-tomus-modules-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) abort();
    setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/tomus");
    atexit(
        [] { std::filesystem::remove_all(std::filesystem::path(InstalledModulesPath()).parent_path().parent_path()); });
    return InstalledModulesPath();
  }();
  return path;
}

bool WriteRecord(const uint8_t* data, size_t size) {
  FILE* file = fopen(RecordPath().c_str(), "wb");
  if (!file) return false;
  const bool written = fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && written;
}

bool Same(const InstalledModules& a, const InstalledModules& b) {
  if (a.modules.size() != b.modules.size()) return false;
  for (size_t i = 0; i < a.modules.size(); ++i) {
    if (a.modules[i].name != b.modules[i].name || a.modules[i].abbreviation != b.modules[i].abbreviation) return false;
  }
  return a.versions == b.versions && a.dataPaths == b.dataPaths && a.watched == b.watched &&
         a.watchedStates == b.watchedStates && a.variables == b.variables && a.variableStates == b.variableStates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteRecord(data, size)) return 0;
  InstalledModules installed;
  if (!ReadInstalledModules(&installed)) return 0;
  Check(installed.versions.size() == installed.modules.size());
  Check(installed.dataPaths.size() == installed.modules.size());
  Check(installed.watchedStates.size() == installed.watched.size());
  Check(installed.variableStates.size() == installed.variables.size());
  KeepInstalledModules(installed);
  InstalledModules again;
  Check(ReadInstalledModules(&again) && Same(installed, again));
  return 0;
}
