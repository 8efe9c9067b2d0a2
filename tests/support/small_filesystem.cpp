// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/small_filesystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Mounts a tmpfs on a fresh folder, which the destructor unmounts and removes. A failed mount does
// not throw but leaves mounted_ false, so callers check mounted() before Fill, which writes to
// wherever path_ lies.
SmallFileSystem::SmallFileSystem(int kilobytes) {
  std::string name = (std::filesystem::temp_directory_path() / "qd-small-fs-XXXXXX").string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary folder from " + name);
  path_ = name;
  const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
  mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  // MNT_DETACH takes the mount away even while a file in it is still open, so that remove_all can
  // then delete the folder.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void SmallFileSystem::Fill() const {
  const int fd = open((path_ + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the filler file in " + path_);
  const std::vector<char> block(4096, 'f');
  // A short write still counts as progress; 0 or an error such as ENOSPC ends the loop.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial block: fill byte by byte until nothing more fits.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

void SmallFileSystem::MakeReadOnly() const {
  if (mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    throw std::runtime_error("cannot remount " + path_ + " read-only");
  }
}
