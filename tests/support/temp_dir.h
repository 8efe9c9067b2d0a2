// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh, empty folder that is the current directory while it lives.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Creates a new folder under the system's temporary directory and changes
// into it; on destruction changes back and removes the folder with all it
// holds.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // The folder's absolute path.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Test fixture: every test runs in its own ScopedTempDir.
class TempDirTest : public testing::Test {
 protected:
  const std::string& dir() const { return temp_.path(); }

 private:
  ScopedTempDir temp_;
};
