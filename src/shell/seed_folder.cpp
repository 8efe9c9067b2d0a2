// SPDX-License-Identifier: GPL-2.0-or-later
// Filling a new folder with the samples. The copies are made in a hidden
// folder ".quillday-seeding-XXXXXX" inside the folder, locked (flock) by
// the start that writes it; each copy is flushed to the disk. When every
// copy is whole the hidden folder is renamed ".quillday-seeded", and its
// files are then moved into view one by one, never over a file the folder
// already holds. A later start removes a seeding folder that no live start
// holds and finishes moving a seeded one, so what a kill leaves behind is
// put right without bringing back anything the user took away.
#include "shell/seed_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "pm/replace_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SeedingPrefix = ".quillday-seeding-";
constexpr const char* SeededName = ".quillday-seeded";

// What an error number means, in the words a user looks for when the disk
// or the quota is full.
std::string Describe(int error) {
  if (error == ENOSPC || error == EDQUOT) return "no space left on the device";
  return std::generic_category().message(error);
}

// Copies source to a new file target and flushes it to the disk. Returns 0
// or the error number.
int CopyFile(const std::string& source, const std::string& target) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PmNewFileMode());
  if (out < 0) {
    const int error = errno;
    close(in);
    return error;
  }
  int error = 0;
  std::vector<char> buffer(1 << 16);
  while (!error) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    errno = 0;
    if (!PmWriteAll(out, std::string_view(buffer.data(), size_t(got)))) error = errno ? errno : EIO;
  }
  if (!error && fsync(out) != 0) error = errno;
  close(in);
  if (close(out) != 0 && !error) error = errno;
  return error;
}

// Flushes a folder's entries (new names, renames) to the disk.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Removes a seeding folder that no live start holds. The lock is kept
// while it is removed, so a start that makes the folder meanwhile waits for
// it and then finds its folder gone (MakeLockedSeedingFolder).
void RemoveIfAbandoned(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  close(fd);
}

// What the folder holds: whether a seeded set waits to be moved into view
// and whether anything of the user's is there. Seeding folders left by a
// start that was killed are removed on the way.
struct FolderState {
  bool seeded = false;
  bool usersFiles = false;
};

FolderState LookAtFolder(const fs::path& folder, std::error_code& error) {
  FolderState state;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name == SeededName) {
      state.seeded = true;
    } else if (name.starts_with(SeedingPrefix)) {
      RemoveIfAbandoned(it->path());
    } else {
      state.usersFiles = true;
    }
  }
  return state;
}

// Copies every plain file of samples into the locked hiding folder.
std::string CopySamples(const fs::path& samples, const fs::path& hiding, const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(samples, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path name = it->path().filename();
    if (const int copyError = CopyFile(it->path().string(), (hiding / name).string())) {
      return "cannot copy " + name.string() + " into " + folder + ": " + Describe(copyError);
    }
  }
  return error ? "cannot read " + samples.string() + ": " + error.message() : std::string();
}

// How often a new seeding folder is made when another start removed the
// last one before it was locked.
constexpr int SeedingFolderAttempts = 8;

// Makes a new seeding folder in folder and locks it; returns the lock's
// descriptor and sets hiding to its path, or returns -1 with errno set. A
// start that looked at the folder just as ours was made may have taken it
// for an abandoned one and removed it; then another is made.
int MakeLockedSeedingFolder(const fs::path& folder, std::string& hiding) {
  for (int attempt = 0; attempt < SeedingFolderAttempts; ++attempt) {
    hiding = (folder / (std::string(SeedingPrefix) + "XXXXXX")).string();
    if (!mkdtemp(hiding.data())) return -1;
    const int lock = open(hiding.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 && errno != ENOENT) return -1;
    if (lock < 0) continue;
    struct stat locked {};
    struct stat named {};
    if (flock(lock, LOCK_EX) == 0 && fstat(lock, &locked) == 0 && stat(hiding.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      return lock;
    }
    close(lock);
  }
  errno = EAGAIN;
  return -1;
}

// Makes the complete seeded set: copies the samples into a new seeding
// folder and renames it to SeededName. A set that another start made
// meanwhile is left to be moved instead of ours.
std::string MakeSeededSet(const fs::path& folder, const fs::path& samples) {
  std::string hiding;
  const int lock = MakeLockedSeedingFolder(folder, hiding);
  if (lock < 0) return "cannot fill " + folder.string() + ": " + Describe(errno);
  std::string error = CopySamples(samples, hiding, folder.string());
  if (error.empty()) {
    SyncFolder(hiding);
    const int renamed = rename(hiding.c_str(), (folder / SeededName).c_str()) == 0 ? 0 : errno;
    if (renamed && renamed != EEXIST && renamed != ENOTEMPTY) {
      error = "cannot fill " + folder.string() + ": " + Describe(renamed);
    }
  }
  std::error_code ignored;
  fs::remove_all(hiding, ignored);
  close(lock);
  return error;
}

bool InView(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Moves one seeded file into view unless the folder already has that
// name. A file that is gone from the set and already in view was moved
// by another start at the same moment. Returns 0 or the error number.
int MoveIntoView(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return 0;
  if (errno == ENOENT) return InView(to) ? 0 : ENOENT;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename.
  if (InView(to)) return 0;
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  return errno == ENOENT && InView(to) ? 0 : errno;
}

// Moves the files of the seeded set into view and removes the set.
std::string PlaceSeededSet(const fs::path& folder) {
  const fs::path seeded = folder / SeededName;
  std::error_code error;
  std::vector<fs::path> names;
  for (fs::directory_iterator it(seeded, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename());
  }
  // Another start may have placed the set and removed it meanwhile.
  if (error == std::errc::no_such_file_or_directory) return std::string();
  if (error) return "cannot read " + seeded.string() + ": " + error.message();
  for (const fs::path& name : names) {
    if (const int moveError = MoveIntoView(seeded / name, folder / name)) {
      return "cannot move " + name.string() + " into " + folder.string() + ": " + Describe(moveError);
    }
  }
  SyncFolder(folder.string());
  fs::remove_all(seeded, error);
  return std::string();
}

}  // namespace

std::string PrepareFolder(const std::string& folder, const std::string& samplesFolder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder + ": " + error.message();
  const FolderState state = LookAtFolder(folder, error);
  if (error) return "cannot read " + folder + ": " + error.message();
  if (state.seeded) return PlaceSeededSet(folder);
  if (state.usersFiles) return std::string();
  if (samplesFolder.empty() || !fs::is_directory(samplesFolder, error)) {
    std::fprintf(stderr, "quillday: no sample packages are installed to fill %s\n", folder.c_str());
    return std::string();
  }
  const std::string made = MakeSeededSet(folder, samplesFolder);
  return made.empty() ? PlaceSeededSet(folder) : made;
}
