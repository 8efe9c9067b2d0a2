// SPDX-License-Identifier: GPL-2.0-or-later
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
// while it is read is still bounded. The string is sized for the file's
// size as fstat gave it (one byte more, to see the end), so a file of
// megabytes is read straight into it rather than copied as it grows.
PmReadResult ReadToEnd(int fd, size_t expected, size_t maxBytes, std::string& bytes) {
  size_t have = 0;
  bytes.resize(std::min(expected, maxBytes) + 1);
  for (;;) {
    if (have == bytes.size()) bytes.resize(std::min(2 * bytes.size(), maxBytes + 1));
    const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return PmReadResult::Unreadable;
    if (got == 0) break;
    have += size_t(got);
    if (have > maxBytes) return PmReadResult::TooLarge;
  }
  bytes.resize(have);
  return PmReadResult::Loaded;
}

}  // namespace

bool PmIsModuleName(std::string_view name) {
  return !name.empty() && name.size() <= MaxModuleNameLength && std::all_of(name.begin(), name.end(), [](char c) {
    return IsModuleNameCharacter(static_cast<unsigned char>(c));
  });
}

int PmOpenDataFile(const std::string& path, size_t maxBytes, size_t& size, PmReadResult& result) {
  // O_NONBLOCK: opening a fifo must not wait for a writer; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result = errno == ENOENT || errno == ENOTDIR ? PmReadResult::Absent : PmReadResult::Unreadable;
    return -1;
  }
  struct stat info;
  result = PmReadResult::Unreadable;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    result = size_t(info.st_size) > maxBytes ? PmReadResult::TooLarge : PmReadResult::Loaded;
  }
  // A regular file is read as any other: blocking, so a slow disk is waited for.
  if (result == PmReadResult::Loaded && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    result = PmReadResult::Unreadable;
  }
  if (result != PmReadResult::Loaded) {
    close(fd);
    return -1;
  }
  size = size_t(info.st_size);
  return fd;
}

PmReadResult PmReadDataFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  size_t size = 0;
  PmReadResult result;
  const int fd = PmOpenDataFile(path, maxBytes, size, result);
  if (fd < 0) return result;
  result = ReadToEnd(fd, size, maxBytes, bytes);
  close(fd);
  if (result != PmReadResult::Loaded) bytes.clear();
  return result;
}

std::string PmFindFileIgnoringCase(const std::string& bareName) {
  HDIR search = HDIR_CREATE;
  FILEFINDBUF3 found;
  ULONG count = 1;
  if (DosFindFirst(bareName.c_str(), &search, FILE_NORMAL, &found, sizeof found, &count, FIL_STANDARD) != NO_ERROR) {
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
