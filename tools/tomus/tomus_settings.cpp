// SPDX-License-Identifier: GPL-2.0-or-later
// The file is small and read with a bound (a fifo or device in its place
// is refused, never waited on); a damaged one only loses the remembered
// choice. It is written whole or not at all.
#include "tools/tomus/tomus_settings.h"

#include <sstream>

#include "tools/tomus/user_files.h"

namespace {

constexpr size_t MaxLine = 256;
constexpr int MaxLines = 32;

std::string SettingsPath() {
  const std::string directory = UserDirectory("XDG_CONFIG_HOME", ".config");
  return directory.empty() ? std::string() : directory + "/settings";
}

}  // namespace

std::string RememberedModule() {
  std::string text;
  if (!ReadSmallFile(SettingsPath(), MaxLines * MaxLine, &text)) return {};
  std::istringstream in(text);
  std::string line;
  for (int lines = 0; lines < MaxLines && std::getline(in, line) && line.size() < MaxLine; ++lines) {
    if (line.starts_with("module=")) return line.substr(7);
  }
  return {};
}

bool RememberModule(const std::string& name) {
  const std::string path = SettingsPath();
  if (path.empty() || name.size() > MaxLine - 8 || name.find('\n') != std::string::npos) return false;
  return WriteFileAtomically(path, "module=" + name + "\n");
}
