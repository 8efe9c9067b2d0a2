// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tomus/user_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/resmod.h"
#include "pm/desktop.h"
#include "pm/replace_file.h"
#include "tools/scripture/modules.h"

namespace {

// Well below the 255 bytes a file name may have, leaving room for
// ".index" and the replacement's temporary prefix and suffix.
constexpr size_t MaxSafeNameLength = 160;

bool KeptInName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string UserDirectory(const char* variable, const char* fallback) {
  const std::string base = PmUserBaseDirectory(variable, fallback);
  return base.empty() ? base : base + "/tomus";
}

std::string SafeFileName(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInName(byte)) {
      name += c;
    } else {
      name += {'%', Hex[byte >> 4], Hex[byte & 15]};
    }
  }
  if (!name.empty() && name.size() <= MaxSafeNameLength) return name;
  // An encoded name never holds "%%", so these cannot meet one; two long
  // names that hash alike only share a file, whose signature tells them
  // apart.
  char hashed[24];
  std::snprintf(hashed, sizeof hashed, "%%%%%016zx", std::hash<std::string_view>{}(text));
  return hashed;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return PmReplaceFile(path, bytes, PmNewFileMode());
}

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  return PmReadDataFile(path, maxBytes, *bytes) == PmReadResult::Loaded;
}

void LeaveWorkingFolder() {
  MakeSwordPathAbsolute();
  if (chdir("/") != 0) {
    std::perror("tomus: cannot change to the root folder");
    std::exit(1);
  }
}
