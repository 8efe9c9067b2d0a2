#include "tools/tomus/user_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string UserDirectory(const char* variable, const char* fallback) {
  const char* base = std::getenv(variable);
  if (base && *base == '/') return std::string(base) + "/tomus";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/" + fallback + "/tomus";
  return {};
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string temporary = path + ".part" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}
