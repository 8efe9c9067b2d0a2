// The file is small and read with a bound; a damaged one only loses the
// remembered choice. It is written whole or not at all.
#include "tools/tomus/tomus_settings.h"

#include <fstream>

#include "tools/tomus/user_files.h"

namespace {

constexpr size_t MaxLine = 256;

std::string SettingsPath() {
  const std::string directory = UserDirectory("XDG_CONFIG_HOME", ".config");
  return directory.empty() ? std::string() : directory + "/settings";
}

}  // namespace

std::string RememberedModule() {
  std::ifstream in(SettingsPath());
  for (int lines = 0; in && lines < 32; ++lines) {
    char buffer[MaxLine];
    if (!in.getline(buffer, sizeof buffer)) break;
    const std::string line = buffer;
    if (line.starts_with("module=")) return line.substr(7);
  }
  return {};
}

bool RememberModule(const std::string& name) {
  const std::string path = SettingsPath();
  if (path.empty() || name.size() > MaxLine - 8 || name.find('\n') != std::string::npos) return false;
  return WriteFileAtomically(path, "module=" + name + "\n");
}
