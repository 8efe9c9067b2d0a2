// SPDX-License-Identifier: GPL-2.0-or-later
// Module records without SWORD.
#include "tools/scripture/modules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

// The revision of the plain verse text the library makes of a module; it is
// part of the signature, so that what was made from an older text (Tomus's
// search index) is made again when the text changes.
constexpr int PlainTextRevision = 2;

std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const BibleModule* FindModuleIn(const std::vector<BibleModule>& modules, const std::string& asked) {
  const std::string wanted = Lowered(asked);
  for (const BibleModule& module : modules) {
    if (Lowered(module.name) == wanted) return &module;
  }
  for (const BibleModule& module : modules) {
    if (Lowered(module.abbreviation) == wanted) return &module;
  }
  return nullptr;
}

const BibleModule* DefaultModuleIn(const std::vector<BibleModule>& modules) {
  if (const BibleModule* kjv = FindModuleIn(modules, "KJV")) return kjv;
  return modules.empty() ? nullptr : &modules.front();
}

std::string DataSignature(const std::string& name, const std::string& version, const std::string& dataPath) {
  std::string signature = name + " version " + version + " text " + std::to_string(PlainTextRevision);
  std::error_code error;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataPath, error)) {
    std::error_code sizeError;
    const auto size = entry.file_size(sizeError);
    const auto time = entry.last_write_time(sizeError).time_since_epoch().count();
    files.push_back(entry.path().filename().string() + ":" + std::to_string(sizeError ? 0 : size) + ":" +
                    std::to_string(sizeError ? 0 : time));
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) signature += " " + file;
  return signature;
}

void MakeSwordPathAbsolute() {
  const char* swordPath = std::getenv("SWORD_PATH");
  if (!swordPath || !*swordPath || *swordPath == '/') return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(swordPath, error);
  if (!error) setenv("SWORD_PATH", absolute.c_str(), 1);
}
