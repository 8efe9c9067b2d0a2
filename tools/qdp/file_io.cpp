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

bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = SystemError("open", path);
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
