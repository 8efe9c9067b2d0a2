// SPDX-License-Identifier: GPL-2.0-or-later
// Reading profile files, and replacing them so that a crash or a full disk
// leaves either the old file or the new one, never a mixture (see
// pm/replace_file.h), without following links or replacing files that are
// not the user's to change.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/prf_store.h"
#include "pm/replace_file.h"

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

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Links followed one after another before a chain counts as a loop.
constexpr int MaxLinkHops = 40;

// The file a link names, found from the link's folder when it is relative.
bool FollowLink(const std::string& link, std::string& target) {
  char text[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), text, sizeof text);
  if (length <= 0 || size_t(length) >= sizeof text) return false;
  std::string named(text, size_t(length));
  target = named[0] == '/' ? named : DirectoryOf(link) + "/" + named;
  return true;
}

// A file the user may not change is left alone rather than replaced through
// the folder's permission (which would let anyone who may write the folder,
// or root, swap another user's file): it must belong to the user and be
// writable by its owner. A link that is itself replaced is nobody's profile;
// a file that does not exist yet may be made.
// False with errno set to why.
bool MayReplace(const PrfWriteTarget& target) {
  if (target.replacesLink) return true;
  struct stat info;
  if (lstat(target.path.c_str(), &info) != 0) return errno == ENOENT;
  if (info.st_uid == geteuid() && (info.st_mode & S_IWUSR) != 0) return true;
  errno = EACCES;
  return false;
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
  int reason = 0;
  if (fstat(fd, &info) != 0) {
    reason = errno;
  } else if (!S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else if (size_t(info.st_size) > PrfMaxFileSize) {
    reason = EFBIG;
  } else if (errno = EIO; !ReadAll(fd, size_t(info.st_size), file.bytes)) {
    reason = errno;  // EIO for a file that ends early
  }
  close(fd);
  if (reason != 0) {
    file.state = PrfFileState::Unreadable;
    file.bytes.clear();
    errno = reason;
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

PrfWriteTarget PrfFindWriteTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {path, false};
  const uid_t user = geteuid();
  std::string at = path;
  for (int hops = 0; hops < MaxLinkHops && info.st_uid == user; ++hops) {
    if (!FollowLink(at, at) || lstat(at.c_str(), &info) != 0) break;
    if (!S_ISLNK(info.st_mode)) {
      if (info.st_uid == user) return {at, false};
      break;
    }
  }
  return {path, true};
}

bool PrfMayWrite(const std::string& path) {
  const PrfWriteTarget target = PrfFindWriteTarget(path);
  if (!MayReplace(target)) return false;
  struct stat info;
  if (lstat(target.path.c_str(), &info) == 0) {
    if (target.replacesLink || S_ISREG(info.st_mode)) return true;
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (stat(DirectoryOf(target.path).c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

bool PrfUpdateFile(const std::string& path, const PrfEdit& edit, PrfData& result) {
  const PrfWriteTarget target = PrfFindWriteTarget(path);
  if (!MayReplace(target)) return false;
  // A link that is replaced is not read: what it points to is not ours.
  PrfFile file = target.replacesLink ? PrfFile() : PrfReadFile(target.path);
  if (file.state == PrfFileState::Unreadable) return false;
  if (edit(file.data)) {
    const std::string image = PrfSerialize(file.data);
    const mode_t mode = file.state == PrfFileState::Loaded ? file.mode : PmNewFileMode();
    if (image.size() > PrfMaxFileSize) {
      errno = EFBIG;
      return false;
    }
    // A damaged file keeps what could not be read; it is never replaced
    // without a copy beside it.
    if (file.damaged && !PmReplaceFile(target.path + ".bak", file.bytes, mode)) return false;
    if (!PmReplaceFile(target.path, image, mode)) return false;
  }
  result = std::move(file.data);
  return true;
}
