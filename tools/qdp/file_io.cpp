#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format_message.h"

namespace {

std::string SystemError(const char* what, const std::string& path) {
  return FormatMessage("cannot %s '%s': %s", what, path.c_str(), std::strerror(errno));
}

// The permissions a newly created file gets under the current umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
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
  if (file == nullptr) {
    error = SystemError("open", path);
    close(fd);
    return false;
  }
  bytes.clear();
  error.clear();
  char buffer[65536];
  size_t got;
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

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = SystemError("create a temporary file for", path);
    return false;
  }
  bool written = fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!written) error = SystemError("write", temporary);
  if (close(fd) != 0 && written) {
    error = SystemError("write", temporary);
    written = false;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = SystemError("replace", path);
    written = false;
  }
  if (!written) unlink(temporary.c_str());
  return written;
}
