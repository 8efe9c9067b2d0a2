// SPDX-License-Identifier: GPL-2.0-or-later
// The session-bus name that stands for a folder: one name per folder
// however it is reached, and never one name for two folders.
#include "pm/folder_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using FolderBusNameTest = TempDirTest;

TEST_F(FolderBusNameTest, EveryPathToAFolderGivesItsOneName) {
  fs::create_directories("reading/sub");
  fs::create_symlink("reading", "link");
  const std::string name = PmFolderBusName("reading");
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(org\.quillday\.Folder\.D[0-9]+_I[0-9]+)"))) << name;
  for (const std::string& path :
       {std::string("./reading/"), std::string("link"), std::string("reading/sub/.."), dir() + "/reading"}) {
    EXPECT_EQ(PmFolderBusName(path.c_str()), name) << path;
  }
  fs::create_directories("other");
  EXPECT_NE(PmFolderBusName("other"), name);
  EXPECT_NE(PmFolderBusName("reading/sub"), name);
}

TEST_F(FolderBusNameTest, AFolderReachedThroughABindMountKeepsItsName) {
  fs::create_directories("reading");
  fs::create_directories("mounted");
  if (mount((dir() + "/reading").c_str(), (dir() + "/mounted").c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount here";
  }
  const std::string throughMount = PmFolderBusName("mounted");
  umount2((dir() + "/mounted").c_str(), MNT_DETACH);
  EXPECT_EQ(throughMount, PmFolderBusName("reading"));
  EXPECT_NE(PmFolderBusName("mounted"), PmFolderBusName("reading"));  // once unmounted, a folder of its own
}

// A start runs on in a folder removed under it; the next removed folder,
// with another start in it, is another folder with another name.
TEST_F(FolderBusNameTest, RemovedFoldersKeepNamesOfTheirOwn) {
  std::string names[2];
  int held[2];
  for (int i = 0; i < 2; ++i) {
    const std::string folder = dir() + "/removed" + std::to_string(i);
    fs::create_directories(folder);
    held[i] = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // as a start's current folder holds it
    ASSERT_GE(held[i], 0);
    ASSERT_EQ(fchdir(held[i]), 0);
    fs::remove(folder);
    names[i] = PmFolderBusName(".");
  }
  ASSERT_EQ(chdir(dir().c_str()), 0);
  for (const int fd : held) close(fd);
  EXPECT_FALSE(names[0].empty());
  EXPECT_FALSE(names[1].empty());
  EXPECT_NE(names[0], names[1]);
}

TEST_F(FolderBusNameTest, AMissingFolderHasNoName) {
  EXPECT_EQ(PmFolderBusName("missing"), "");
  EXPECT_EQ(PmFolderBusName(nullptr), "");
}

}  // namespace
