// SPDX-License-Identifier: GPL-2.0-or-later
// Filling a new folder with the samples: what a first start copies, what
// it leaves alone, and what a kill or a full disk in the middle leaves for
// the next start.
#include "shell/seed_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A samples folder as an installation holds it, read-only like files owned
// by root, with a subfolder that is not copied.
class PrepareFolderTest : public TempDirTest {
 protected:
  void SetUp() override {
    fs::create_directories(samples_ + "/sub");
    for (const char* name : {"A.QDP", "B.OFF", "QUILLDAY.INI"}) {
      WriteFileBytes(samples_ + "/" + name, std::string("sample ") + name);
      fs::permissions(samples_ + "/" + name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
  }
  const std::string samples_ = dir() + "/share/samples";
  const std::string folder_ = dir() + "/home/.local/share/quillday";
};

TEST_F(PrepareFolderTest, ANewFolderIsCreatedAndFilled) {
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"A.QDP", "B.OFF", "QUILLDAY.INI"}));
  EXPECT_EQ(ReadFileBytes(folder_ + "/QUILLDAY.INI"), "sample QUILLDAY.INI");
  // The user's copies can be changed and renamed by the program.
  EXPECT_TRUE((fs::status(folder_ + "/A.QDP").permissions() & fs::perms::owner_write) != fs::perms::none);
}

TEST_F(PrepareFolderTest, AnEmptyFolderIsFilled) {
  fs::create_directories(folder_);
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_).size(), 3u);
}

TEST_F(PrepareFolderTest, AFolderHoldingAnythingIsLeftAsItIs) {
  fs::create_directories(folder_);
  WriteFileBytes(folder_ + "/QUILLDAY.INI", "mine");
  WriteFileBytes(folder_ + "/A.OFF", "switched off by the user");
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"A.OFF", "QUILLDAY.INI"}));
  EXPECT_EQ(ReadFileBytes(folder_ + "/QUILLDAY.INI"), "mine");
}

TEST_F(PrepareFolderTest, WithoutInstalledSamplesTheFolderStaysEmpty) {
  EXPECT_EQ(PrepareFolder(folder_, ""), "");
  EXPECT_EQ(PrepareFolder(folder_ + "2", dir() + "/missing"), "");
  EXPECT_TRUE(FolderNames(folder_).empty());
  EXPECT_TRUE(FolderNames(folder_ + "2").empty());
}

TEST_F(PrepareFolderTest, AFileInTheWayIsReported) {
  WriteFileBytes(dir() + "/plain", "x");
  const std::string error = PrepareFolder(dir() + "/plain/quillday", samples_);
  EXPECT_NE(error.find("cannot create " + dir() + "/plain/quillday"), std::string::npos) << error;
}

// A samples folder whose middle file is large: a first start cut off
// while copying it has copied some files whole and one in part.
class SeedingCutOffTest : public TempDirTest {
 protected:
  void SetUp() override {
    fs::create_directories(samples_);
    WriteFileBytes(samples_ + "/A.QDP", std::string(1000, 'a'));
    WriteFileBytes(samples_ + "/BIG.QDP", std::string(200000, 'b'));
    WriteFileBytes(samples_ + "/QUILLDAY.INI", std::string(1000, 'i'));
  }
  void ExpectTheWholeSet() const {
    EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"A.QDP", "BIG.QDP", "QUILLDAY.INI"}));
    for (const char* name : {"A.QDP", "BIG.QDP", "QUILLDAY.INI"}) {
      EXPECT_EQ(ReadFileBytes(folder_ + "/" + name), ReadFileBytes(samples_ + "/" + name)) << name;
    }
  }
  const std::string samples_ = dir() + "/samples";
  const std::string folder_ = dir() + "/quillday";
};

// The process is killed (SIGXFSZ, as the file-size limit is passed) in the
// middle of copying BIG.QDP: the folder shows no sample, and the next start
// fills it completely.
TEST_F(SeedingCutOffTest, AKillWhileCopyingLeavesNothingInViewAndTheNextStartFillsTheFolder) {
  const auto startWithFileSizeLimit = [this] {
    const rlimit noCore{0, 0};
    const rlimit smallFiles{50000, 50000};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &smallFiles);
    std::signal(SIGXFSZ, SIG_DFL);  // it may have been ignored by whoever started the tests
    PrepareFolder(folder_, samples_);
    std::_Exit(0);
  };
  EXPECT_EXIT(startWithFileSizeLimit(), testing::KilledBySignal(SIGXFSZ), "");
  for (const std::string& name : FolderNames(folder_)) {
    EXPECT_EQ(name[0], '.') << name << " is in view after the kill";
  }
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  ExpectTheWholeSet();
}

// A seeding folder that a live start holds (its lock) is not taken away
// from under it; the start that finds it fills the folder for itself.
TEST_F(SeedingCutOffTest, ASeedingHeldByALiveStartIsLeftToIt) {
  const std::string held = folder_ + "/.quillday-seeding-LIVE01";
  fs::create_directories(held);
  WriteFileBytes(held + "/A.QDP", "part");
  const int lock = open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  close(lock);
  EXPECT_EQ(ReadFileBytes(held + "/A.QDP"), "part");
  fs::remove_all(held);
  ExpectTheWholeSet();
}

// A start killed while it moved the complete set into view: the next start
// moves the rest, but neither brings back a package the user removed since
// nor replaces a file the user made.
TEST_F(SeedingCutOffTest, TheNextStartFinishesMovingTheSetAndKeepsTheUsersChanges) {
  fs::create_directories(folder_ + "/.quillday-seeded");
  WriteFileBytes(folder_ + "/.quillday-seeded/BIG.QDP", ReadFileBytes(samples_ + "/BIG.QDP"));
  WriteFileBytes(folder_ + "/.quillday-seeded/QUILLDAY.INI", ReadFileBytes(samples_ + "/QUILLDAY.INI"));
  WriteFileBytes(folder_ + "/QUILLDAY.INI", "the user's own");
  // A.QDP was moved into view before the kill and has been removed by the user.
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"BIG.QDP", "QUILLDAY.INI"}));
  EXPECT_EQ(ReadFileBytes(folder_ + "/BIG.QDP"), ReadFileBytes(samples_ + "/BIG.QDP"));
  EXPECT_EQ(ReadFileBytes(folder_ + "/QUILLDAY.INI"), "the user's own");
}

TEST_F(SeedingCutOffTest, APackageRemovedAfterTheFirstStartStaysRemoved) {
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  fs::remove(folder_ + "/A.QDP");
  fs::rename(folder_ + "/BIG.QDP", folder_ + "/BIG.OFF");
  EXPECT_EQ(PrepareFolder(folder_, samples_), "");
  EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"BIG.OFF", "QUILLDAY.INI"}));
}

// A full disk: the start says so in those words and leaves no sample,
// whole or cut, in the folder; once there is room the next start fills it.
TEST_F(SeedingCutOffTest, AFullDiskIsReportedAsSuchAndLeavesNoCutPackage) {
  SmallFileSystem disk(128);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string folder = disk.path() + "/quillday";
  const std::string error = PrepareFolder(folder, samples_);
  EXPECT_NE(error.find("cannot copy BIG.QDP into " + folder + ": no space left on the device"), std::string::npos)
      << error;
  EXPECT_TRUE(FolderNames(folder).empty());
  fs::remove(samples_ + "/BIG.QDP");
  EXPECT_EQ(PrepareFolder(folder, samples_), "");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"A.QDP", "QUILLDAY.INI"}));
}

// First starts at the same moment: every one of them finds the folder
// whole, even the ones whose files another start moved into view first.
TEST_F(SeedingCutOffTest, StartsAtTheSameMomentAllSucceedAndFillTheFolderOnce) {
  constexpr int Rounds = 10;
  constexpr int Starts = 12;
  for (int round = 0; round < Rounds; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> starts;
    for (int i = 0; i < Starts; ++i) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(gate[1]);
        char ignored;
        (void)!read(gate[0], &ignored, 1);  // every start waits until the gate opens
        const std::string error = PrepareFolder(folder_, samples_);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        std::_Exit(error.empty() ? 0 : 1);
      }
      starts.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate: every read returns at once
    int failures = 0;
    for (const pid_t pid : starts) {
      int status = 0;
      waitpid(pid, &status, 0);
      failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(failures, 0) << "in round " << round;
    ExpectTheWholeSet();
    fs::remove_all(folder_);
  }
}

}  // namespace
