#include "tools/tomus/user_files.h"

#include <cstdlib>
#include <filesystem>

#include "pm/replace_file.h"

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
  return PmReplaceFile(path, bytes, PmNewFileMode());
}
