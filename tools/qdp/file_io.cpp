// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format_message.h"
#include "pm/replace_file.h"

namespace {

// Reads files in blocks through a stdio stream laid over a checked descriptor, and writes them
// through a temporary that takes the target's name last. Writing checks the target, then starts,
// fills and finishes a replacement, stopping at the first step that fails. System errors are
// worded from errno, so the message must be built before another call can change it.
std::string SystemError(const char* what, const std::string& path) {
  return FormatMessage("cannot %s '%s': %s", what, path.c_str(), std::strerror(errno));
}

}  // namespace

int OpenForReading(const std::string& path, FileKind kind, std::string& error) {
  // O_NONBLOCK: opening a fifo must not wait for a writer before it can be
  // refused. It changes nothing for a regular file.
  const int flags = O_RDONLY | O_CLOEXEC | (kind == FileKind::RegularOnly ? O_NONBLOCK : 0);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    error = SystemError("open", path);
    return -1;
  }
  struct stat info;
  if (kind == FileKind::RegularOnly && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    error = FormatMessage("'%s' is not a regular file", path.c_str());
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error, FileKind kind) {
  const int fd = OpenForReading(path, kind, error);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "rb");
  // A failed fdopen leaves the descriptor to be closed here; after a success, fclose closes it as
  // well.
  if (file == nullptr) {
    error = SystemError("open", path);
    close(fd);
    return false;
  }
  bytes.clear();
  // The return value is taken from this text, so an older message must not remain.
  error.clear();
  char buffer[65536];
  size_t got;
  // The limit itself passes: with 100, a 100-byte file is accepted once the next fread gives 0,
  // while 101 bytes end the loop and are refused.
  while (bytes.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  if (std::ferror(file)) {
    error = SystemError("read", path);
  } else if (bytes.size() > limit) {
    error = FormatMessage("'%s' is larger than %zu bytes", path.c_str(), limit);
  }
  std::fclose(file);
  return error.empty();
}

bool IsReplaceableTarget(const std::string& path, std::string& error) {
  struct stat info;
  // stat follows links, so a link is judged by what it points to.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  error = FormatMessage("'%s' is not a regular file", path.c_str());
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  if (!IsReplaceableTarget(path, error)) return false;
  PmReplacement replacement;
  if (!PmStartReplacement(replacement, path, PmNewFileMode())) {
    error = SystemError("create a temporary file for", path);
    return false;
  }
  if (!PmWriteAll(replacement.fd, bytes)) {
    // Worded before the clean-up, which could change errno.
    error = SystemError("write", replacement.temporary);
    PmAbandonReplacement(replacement);
    return false;
  }
  if (!PmFinishReplacement(replacement)) {
    error = SystemError("replace", path);
    return false;
  }
  return true;
}
