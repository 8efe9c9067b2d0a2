// The file is small and read with a bound; a damaged one only loses the
// remembered choice. It is written to a temporary file and renamed, so a
// crash mid-write leaves the old one.
#include "tools/tomus/tomus_settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t MaxLine = 256;

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::string(config) + "/tomus/settings";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config/tomus/settings";
  return {};
}

}  // namespace

std::string RememberedModule() {
  const std::string path = SettingsPath();
  std::ifstream in(path);
  std::string line;
  for (int lines = 0; in && lines < 32; ++lines) {
    char buffer[MaxLine];
    if (!in.getline(buffer, sizeof buffer)) break;
    line = buffer;
    if (line.starts_with("module=")) return line.substr(7);
  }
  return {};
}

bool RememberModule(const std::string& name) {
  const std::string path = SettingsPath();
  if (path.empty() || name.size() > MaxLine - 8 || name.find('\n') != std::string::npos) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string temporary = path + ".part" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!(out << "module=" << name << '\n') || !out.flush()) return false;
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}
