// SPDX-License-Identifier: GPL-2.0-or-later
// Turning a package on or off by renaming its file: the switched name, and
// the rename that moves a different package of the switched name aside
// first and back again when the rename fails.
#include "dialogs/package_switch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dialogs/dialog_common.h"

namespace {

// How many numbered names (NAME.1.bak ...) a copy moved aside may try.
constexpr int MaxAsideNumber = 1000;

// True when the two files hold the same bytes; false when they differ or
// either cannot be read.
bool SameContents(const char* first, const char* second) {
  std::FILE* a = std::fopen(first, "rb");
  std::FILE* b = std::fopen(second, "rb");
  bool same = a && b;
  char bufferA[4096];
  char bufferB[4096];
  while (same) {
    const size_t gotA = std::fread(bufferA, 1, sizeof bufferA, a);
    const size_t gotB = std::fread(bufferB, 1, sizeof bufferB, b);
    same = gotA == gotB && std::memcmp(bufferA, bufferB, gotA) == 0 && !std::ferror(a) && !std::ferror(b);
    if (gotA < sizeof bufferA) break;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  return same;
}

// Renames from to to unless to exists. Falls back to a hard link and the
// removal of from where the file system cannot rename that way.
bool RenameWithoutReplacing(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return link(from, to) == 0 && unlink(from) == 0;
}

// Moves the package file name aside to a free name that is neither a
// package nor a disabled package: NAME.bak, else NAME.1.bak, NAME.2.bak ...
// The name chosen is left in aside.
bool MoveAside(const char* name, char* aside, size_t asideSize) {
  for (int number = 0; number < MaxAsideNumber; ++number) {
    if (number == 0) {
      std::snprintf(aside, asideSize, "%s.bak", name);
    } else {
      std::snprintf(aside, asideSize, "%s.%d.bak", name, number);
    }
    if (RenameWithoutReplacing(name, aside)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

void SwitchedPackageName(const char* name, char* newName) {
  const char* dot = std::strrchr(name, '.');
  const int kept = static_cast<int>(dot ? dot - name : std::strlen(name));
  const bool enabled = dot && (dot[1] == 'Q' || dot[1] == 'q');
  std::snprintf(newName, ItemTextSize + 4, "%.*s%s", kept, name, enabled ? ".OFF" : ".QDP");
}

void RenamePackageFile(const char* name, const char* newName) {
  struct stat info;
  if (lstat(name, &info) != 0) return;
  const bool anotherCopy = lstat(newName, &info) == 0 && !S_ISDIR(info.st_mode) && !SameContents(name, newName);
  char aside[ItemTextSize + 32];
  if (anotherCopy && !MoveAside(newName, aside, sizeof aside)) return;
  if (std::rename(name, newName) != 0 && anotherCopy) RenameWithoutReplacing(aside, newName);
}
