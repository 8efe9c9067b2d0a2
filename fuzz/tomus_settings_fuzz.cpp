// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes Tomus's settings file (the translation chosen last, a line
// "module=NAME"), read as the window reads it when it starts. A name read
// is one bounded line, and a name that can be remembered reads back the
// same.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/tomus/tomus_settings.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// A private configuration folder for the whole run, in memory where the
// system offers it.
const std::string& SettingsPath() {
  static const std::string path = [] {
    static std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qd-tomus-settings-fuzz-XXXXXX"
                                                              : "/tmp/qd-tomus-settings-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) abort();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/tomus");
    atexit([] { std::filesystem::remove_all(folder); });
    return folder + "/tomus/settings";
  }();
  return path;
}

bool WriteSettings(const uint8_t* data, size_t size) {
  FILE* file = fopen(SettingsPath().c_str(), "wb");
  if (!file) return false;
  const bool written = fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteSettings(data, size)) return 0;
  const std::string name = RememberedModule();
  Check(name.size() < 256 && name.find('\n') == std::string::npos);
  if (!name.empty() && RememberModule(name)) Check(RememberedModule() == name);
  return 0;
}
