// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/temp_dir.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

// Remembers the current directory, then moves into a new one. The destructor moves back before it
// deletes the tree, and ignores errors so that a failed clean-up does not throw.
ScopedTempDir::ScopedTempDir() {
  previous_ = std::filesystem::current_path().string();
  std::string name = (std::filesystem::temp_directory_path() / "qd-test-XXXXXX").string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary folder from " + name);
  path_ = name;
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}
