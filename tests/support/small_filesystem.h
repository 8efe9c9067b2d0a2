// SPDX-License-Identifier: GPL-2.0-or-later
// A small file system of its own (a tmpfs mounted on a fresh folder), so that
// a test can fill it up and see what a full disk does to a write. Mounting
// needs the right to mount (root, or a user namespace that allows it);
// where it is missing the test is skipped.
#pragma once

#include <string>

class SmallFileSystem {
 public:
  // Mounts a tmpfs of the given size in kilobytes on a new folder under the
  // system's temporary directory. mounted() tells whether it worked.
  explicit SmallFileSystem(int kilobytes);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }
  // Fills the free space with a file named FILLER, so that the next write
  // of any size fails for want of space.
  void Fill() const;
  // Mounts it again read-only: a folder that refuses writes even to root,
  // whom permission bits do not stop.
  void MakeReadOnly() const;

 private:
  std::string path_;
  bool mounted_ = false;
};
