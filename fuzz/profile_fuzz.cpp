// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the profile reader and writer. The input is taken as a profile
// file: every application and key it names is queried through each query
// call, one key is written, and what was readable before must still read the
// same afterwards, from a file sound enough that the next write keeps no
// damaged copy.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pm/prf.h"

namespace {

using Contents = std::map<std::pair<std::string, std::string>, std::string>;

// A private folder for the whole run, in memory where the system offers it;
// the user and system profiles point into it so no real profile is touched.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qd-profile-fuzz-XXXXXX"
                                                     : "/tmp/qd-profile-fuzz-XXXXXX";
    if (!mkdtemp(name.data())) abort();
    setenv("USER_INI", (name + "/P.INI").c_str(), 1);
    setenv("SYSTEM_INI", (name + "/P.INI").c_str(), 1);
    return name;
  }();
  return folder;
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The names in the list a null application or key asks for.
std::vector<std::string> Names(HINI hini, const char* app) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, nullptr, &size)) return {};
  std::string list(size, '\0');
  ULONG length = size;
  Check(PrfQueryProfileData(hini, app, nullptr, list.data(), &length) && length == size);
  std::vector<std::string> names;
  for (size_t at = 0; at < list.size() && list[at] != '\0'; at = list.find('\0', at) + 1) {
    names.push_back(list.c_str() + at);
  }
  return names;
}

// Queries every value through the size, data and string calls.
Contents QueryEverything(HINI hini) {
  Contents contents;
  for (const std::string& app : Names(hini, nullptr)) {
    for (const std::string& key : Names(hini, app.c_str())) {
      ULONG size = 0;
      Check(PrfQueryProfileSize(hini, app.c_str(), key.c_str(), &size));
      std::string value(size, '\0');
      ULONG length = size;
      Check(PrfQueryProfileData(hini, app.c_str(), key.c_str(), value.data(), &length) && length == size);
      char text[8];
      const ULONG copied = PrfQueryProfileString(hini, app.c_str(), key.c_str(), "", text, sizeof text);
      Check(copied >= 1 && copied <= sizeof text && text[copied - 1] == '\0');
      contents[{app, key}] = value;
    }
  }
  return contents;
}

Contents ContentsOf(const std::string& path) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  Contents contents = QueryEverything(hini);
  PrfCloseProfile(hini);
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/P.INI";
  const std::string backup = path + ".bak";
  FILE* file = fopen(path.c_str(), "wb");
  Check(file != nullptr && fwrite(data, 1, size, file) == size && fclose(file) == 0);

  HINI hini = PrfOpenProfile(0, path.c_str());
  Contents before = QueryEverything(hini);
  Check(Names(HINI_PROFILE, nullptr) == Names(hini, nullptr));  // the user and system profile are this file too
  const std::string value(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  Check(PrfWriteProfileData(hini, "Fuzz", "written", value.data(), ULONG(value.size())) || value.empty());
  PrfCloseProfile(hini);

  if (!value.empty()) before[{"Fuzz", "written"}] = value;
  Check(ContentsOf(path) == before);
  // Of two different values at least one is a change, so the file is ours now.
  Check(PrfWriteProfileString(HINI_USERPROFILE, "Fuzz", "again", "1"));
  Check(PrfWriteProfileString(HINI_USERPROFILE, "Fuzz", "again", "2"));
  unlink(backup.c_str());
  Check(PrfWriteProfileString(HINI_USERPROFILE, "Fuzz", "again", "3"));
  Check(access(backup.c_str(), F_OK) != 0);

  unlink(path.c_str());
  unlink(backup.c_str());
  return 0;
}
