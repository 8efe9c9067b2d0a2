// Finding and reading reference modules: a module name becomes the file
// NAME.DLL in the current directory, matched without regard to letter case,
// read whole and checked before anything of it is used. No code is loaded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/resmod.h"
#include "pm/dos.h"

namespace {

bool IsModuleNameCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

constexpr size_t MaxModuleNameLength = 8;

// Reads to the end of fd, refusing more than maxBytes: a file that grows
// while it is read is still bounded.
PmReadResult ReadToEnd(int fd, size_t maxBytes, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return PmReadResult::Unreadable;
    if (got == 0) return PmReadResult::Loaded;
    if (bytes.size() + size_t(got) > maxBytes) return PmReadResult::TooLarge;
    bytes.append(chunk, size_t(got));
  }
}

}  // namespace

bool PmIsModuleName(std::string_view name) {
  return !name.empty() && name.size() <= MaxModuleNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) { return IsModuleNameCharacter(static_cast<unsigned char>(c)); });
}

PmReadResult PmReadDataFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK: opening a fifo must not wait for a writer; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? PmReadResult::Absent : PmReadResult::Unreadable;
  struct stat info;
  PmReadResult result = PmReadResult::Unreadable;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    result = size_t(info.st_size) > maxBytes ? PmReadResult::TooLarge : ReadToEnd(fd, maxBytes, bytes);
  }
  close(fd);
  if (result != PmReadResult::Loaded) bytes.clear();
  return result;
}

std::string PmFindFileIgnoringCase(const std::string& bareName) {
  HDIR search = HDIR_CREATE;
  FILEFINDBUF3 found;
  ULONG count = 1;
  if (DosFindFirst(bareName.c_str(), &search, FILE_NORMAL, &found, sizeof found, &count,
                   FIL_STANDARD) != NO_ERROR) {
    return std::string();
  }
  DosFindClose(search);
  return std::string(found.achName, found.cchName);
}

APIRET PmReadModuleFile(const std::string& moduleName, PmResourceModule& module) {
  if (!PmIsModuleName(moduleName)) return ERROR_INVALID_NAME;
  const std::string file = PmFindFileIgnoringCase(moduleName + ".DLL");
  if (file.empty()) return ERROR_MOD_NOT_FOUND;
  std::string image;
  const PmReadResult read = PmReadDataFile(file, PmMaxModuleSize, image);
  if (read == PmReadResult::Absent) return ERROR_MOD_NOT_FOUND;
  if (read != PmReadResult::Loaded || !PmParseResourceModule(image, module)) return ERROR_BAD_FORMAT;
  return NO_ERROR;
}
