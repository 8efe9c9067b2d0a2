// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-file replacement: the new file appears whole or not at all, a link
// in its place is replaced and never followed, and a full disk or a failed
// write leaves the old file whole with no temporary file behind.
#include "pm/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "seams/seam.h"
#include "support/files.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class ReplaceFileTest : public TempDirTest {};

TEST_F(ReplaceFileTest, TheNewFileTakesThePlaceOfTheOldWithTheGivenPermissions) {
  WriteFileBytes("F.TXT", "old");
  // The line end in the text must arrive as the same two bytes, without translation.
  EXPECT_TRUE(PmReplaceFile("F.TXT", "new\r\n", 0640));
  EXPECT_EQ(ReadFileBytes("F.TXT"), "new\r\n");
  struct stat info;
  ASSERT_EQ(stat("F.TXT", &info), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions with the set-id and
  // sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"F.TXT"});
}

TEST_F(ReplaceFileTest, ALinkInThePlaceOfTheFileIsReplacedNotFollowed) {
  ScopedTempDir outside;  // another folder, the link's target
  const std::string target = outside.path() + "/SECRET";
  WriteFileBytes(target, "precious");
  // F.TXT is a relative name, so the working directory has to be this test's folder, not the
  // second one, before the link is made.
  ASSERT_EQ(chdir(dir().c_str()), 0);
  ASSERT_EQ(symlink(target.c_str(), "F.TXT"), 0);
  EXPECT_TRUE(PmReplaceFile("F.TXT", "new", 0644));
  struct stat info;
  // lstat looks at the name itself; stat would follow a surviving link and report a regular file
  // either way.
  ASSERT_EQ(lstat("F.TXT", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(ReadFileBytes("F.TXT"), "new");
  EXPECT_EQ(ReadFileBytes(target), "precious");
}

TEST_F(ReplaceFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  WriteFileBytes("F.TXT", "old");
  PmSeamFailCall(PmSeamCall::FileWrite, true);
  EXPECT_FALSE(PmReplaceFile("F.TXT", "new", 0644));
  // The failure stays switched on until it is cleared here, and would otherwise reach later
  // writes.
  PmSeamFailCall(PmSeamCall::FileWrite, false);
  EXPECT_EQ(ReadFileBytes("F.TXT"), "old");
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"F.TXT"});
}

TEST_F(ReplaceFileTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  SmallFileSystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string path = disk.path() + "/F.TXT";
  WriteFileBytes(path, "old");
  // The old file has to be stored before this, while there is still room. The filler stays on the
  // disk, which is why FILLER appears in the expected names.
  disk.Fill();
  EXPECT_FALSE(PmReplaceFile(path, std::string(20000, 'n'), 0644));
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(FolderNames(disk.path()), (std::vector<std::string>{"F.TXT", "FILLER"}));
}

TEST_F(ReplaceFileTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  SmallFileSystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string path = disk.path() + "/F.TXT";
  WriteFileBytes(path, "old");
  // Unlike on a full disk, not even a temporary file can be created now, so the replacement fails
  // before it has anything to write. Reading the old file still works.
  disk.MakeReadOnly();
  EXPECT_FALSE(PmReplaceFile(path, "new", 0644));
  EXPECT_EQ(ReadFileBytes(path), "old");
}

TEST(ReplacementTemporaryTest, NamesOnlyTheTemporariesOfTheFileAndItsBackup) {
  struct Row {
    const char* name;
    bool temporary;
  };
  // A temporary's name is a dot, the file's name, at most one ".bak", a dot and exactly six
  // letters or digits. So "a1B2c" is too short, "a1B2c34" too long, and "a1B-c3" has a dash.
  const Row rows[] = {
      {".QUILLDAY.INI.a1B2c3", true},   {".QUILLDAY.INI.bak.a1B2c3", true}, {".QUILLDAY.INI.a1B2c", false},
      {".QUILLDAY.INI.a1B2c34", false}, {".QUILLDAY.INI.a1B-c3", false},    {"QUILLDAY.INI.a1B2c3", false},
      {".QUILLDAY.INIXa1B2c3", false},  {".QUILLDAY.TXT.a1B2c3", false},    {".QUILLDAY.INI.bak.bak.a1B2c3", false},
      {".QUILLDAY.INI.", false},        {".QUILLDAY.INI", false},
  };
  // The names in the rows have no folder: only the last part of the path given here counts.
  for (const Row& row : rows) {
    EXPECT_EQ(PmIsReplacementTemporary("folder/QUILLDAY.INI", row.name), row.temporary) << row.name;
  }
}

}  // namespace
