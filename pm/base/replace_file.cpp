// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-file replacement through a locked temporary file in the same folder.
// A temporary is locked from the moment it exists until it has been renamed
// or removed; one found unlocked and some seconds old was left by a writer
// that died, and is removed by the next replacement of the same file.
#include "pm/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "seams/seam_calls.h"

namespace {

constexpr std::string_view TemporaryLetters = "XXXXXX";
constexpr std::string_view BackupSuffix = ".bak";
// A writer locks its temporary right after creating it; the age covers that
// instant, so a temporary just made and not yet locked is never taken for a
// stale one.
constexpr time_t StaleSeconds = 2;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPattern(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  const std::string prefix = path.find('/') == std::string::npos ? std::string() : directory + "/";
  return prefix + "." + BaseNameOf(path) + "." + std::string(TemporaryLetters);
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Flushes a directory so that a rename inside it survives a crash. Some file
// systems cannot sync directories; the rename itself has happened then.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary at path when it is a plain file of this user, some
// seconds old, and no writer holds its lock. The name is checked again under
// the lock, so only the file that was examined is removed.
void RemoveIfStale(const std::string& path) {
  struct stat named;
  if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid()) return;
  if (time(nullptr) - named.st_mtime < StaleSeconds) return;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  struct stat again;
  if (fstat(fd, &opened) == 0 && SameFile(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      lstat(path.c_str(), &again) == 0 && SameFile(again, opened)) {
    unlink(path.c_str());
  }
  close(fd);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  DIR* folder = opendir(directory.c_str());
  if (!folder) return;
  while (const dirent* entry = readdir(folder)) {
    if (PmIsReplacementTemporary(path, entry->d_name)) RemoveIfStale(directory + "/" + entry->d_name);
  }
  closedir(folder);
}

// Keeps errno: it tells the caller why the replacement failed.
void CloseAndRemove(PmReplacement& replacement) {
  const int reason = errno;
  if (replacement.fd >= 0) close(replacement.fd);
  unlink(replacement.temporary.c_str());
  replacement.fd = -1;
  errno = reason;
}

}  // namespace

bool PmIsReplacementTemporary(const std::string& path, std::string_view name) {
  const std::string base = "." + BaseNameOf(path);
  if (name.size() <= base.size() || name.substr(0, base.size()) != base) return false;
  name.remove_prefix(base.size());
  if (name.substr(0, BackupSuffix.size()) == BackupSuffix) name.remove_prefix(BackupSuffix.size());
  if (name.size() != TemporaryLetters.size() + 1 || name[0] != '.') return false;
  for (char c : name.substr(1)) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

bool PmWriteAll(int fd, std::string_view bytes) {
  if (PmSeamCallFails(PmSeamCall::FileWrite)) {
    errno = ENOSPC;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

mode_t PmNewFileMode() {
  // umask can only be read by setting it; the stricter value set meanwhile
  // can only make a concurrent file creation more private, never less.
  const mode_t mask = umask(077);
  umask(mask);
  return 0666 & ~mask;
}

bool PmStartReplacement(PmReplacement& replacement, const std::string& path, mode_t mode) {
  RemoveStaleTemporaries(path);
  replacement.path = path;
  replacement.temporary = TemporaryPattern(path);
  replacement.fd = mkostemp(replacement.temporary.data(), O_CLOEXEC);
  if (replacement.fd < 0) return false;
  if (flock(replacement.fd, LOCK_EX | LOCK_NB) != 0 || fchmod(replacement.fd, mode) != 0) {
    CloseAndRemove(replacement);
    return false;
  }
  return true;
}

bool PmFinishReplacement(PmReplacement& replacement) {
  // The rename comes before the close, so the temporary stays locked until
  // it is the file itself.
  if (replacement.fd < 0 || fsync(replacement.fd) != 0 ||
      rename(replacement.temporary.c_str(), replacement.path.c_str()) != 0) {
    CloseAndRemove(replacement);
    return false;
  }
  close(replacement.fd);
  replacement.fd = -1;
  SyncDirectory(DirectoryOf(replacement.path));
  return true;
}

void PmAbandonReplacement(PmReplacement& replacement) {
  if (replacement.fd >= 0) CloseAndRemove(replacement);
}

bool PmReplaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
  PmReplacement replacement;
  if (!PmStartReplacement(replacement, path, mode)) return false;
  if (!PmWriteAll(replacement.fd, bytes)) {
    PmAbandonReplacement(replacement);
    return false;
  }
  return PmFinishReplacement(replacement);
}
