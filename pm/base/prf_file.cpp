// Reading profile files, and replacing them so that a crash or a full disk
// leaves either the old file or the new one, never a mixture: the new image
// goes to a temporary file in the same directory, is flushed to the disk and
// then renamed over the old one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/prf_store.h"

namespace {

// Reads the whole of fd into bytes; false on a read error.
bool ReadAll(int fd, size_t size, std::string& bytes) {
  bytes.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += size_t(got);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes a directory so that a rename inside it survives a crash. Some file
// systems cannot sync directories; the rename itself has happened then.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes bytes to a fresh temporary file beside path, flushes it and renames
// it over path. The temporary file is removed when anything fails.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
  const size_t slash = path.rfind('/');
  std::string temporary = slash == std::string::npos ? "." + path : path.substr(0, slash + 1) + "." + path.substr(slash + 1);
  temporary += ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  return true;
}

// The file a write must replace: the target of a symbolic link, so that the
// link stays in place, else path itself.
std::string WriteTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Permission bits for a new profile: read and write for everyone the
// process's file-creation mask allows.
mode_t NewFileMode() {
  // umask can only be read by setting it; the stricter value set meanwhile
  // can only make a concurrent file creation more private, never less.
  const mode_t mask = umask(077);
  umask(mask);
  return 0666 & ~mask;
}

PrfFileIdentity IdentityOf(const struct stat& info) {
  return PrfFileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool PrfFileIdentity::operator==(const PrfFileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size && SameTime(modified, other.modified) &&
         SameTime(changed, other.changed);
}

PrfFile PrfReadFile(const std::string& path) {
  PrfFile file;
  // O_NONBLOCK: opening a fifo must not wait for a writer; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    file.state = errno == ENOENT || errno == ENOTDIR ? PrfFileState::Absent : PrfFileState::Unreadable;
    return file;
  }
  struct stat info;
  const bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) <= PrfMaxFileSize &&
                        ReadAll(fd, size_t(info.st_size), file.bytes);
  close(fd);
  if (!readable) {
    file.state = PrfFileState::Unreadable;
    file.bytes.clear();
    return file;
  }
  file.state = PrfFileState::Loaded;
  file.mode = info.st_mode & 07777;
  file.identity = IdentityOf(info);
  file.damaged = !PrfParse(file.bytes, file.data);
  return file;
}

bool PrfCurrentIdentity(const std::string& path, PrfFileIdentity& identity) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  identity = IdentityOf(info);
  return true;
}

bool PrfUpdateFile(const std::string& path, const PrfEdit& edit, PrfData& result) {
  const std::string target = WriteTarget(path);
  PrfFile file = PrfReadFile(target);
  if (file.state == PrfFileState::Unreadable) return false;
  if (edit(file.data)) {
    const std::string image = PrfSerialize(file.data);
    const mode_t mode = file.state == PrfFileState::Loaded ? file.mode : NewFileMode();
    if (image.size() > PrfMaxFileSize) return false;
    // A damaged file keeps what could not be read; it is never replaced
    // without a copy beside it.
    if (file.damaged && !ReplaceFile(target + ".bak", file.bytes, mode)) return false;
    if (!ReplaceFile(target, image, mode)) return false;
  }
  result = std::move(file.data);
  return true;
}
