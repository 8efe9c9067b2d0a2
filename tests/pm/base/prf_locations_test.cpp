// SPDX-License-Identifier: GPL-2.0-or-later
// The user and system profiles: where they are found, and how HINI_PROFILE
// combines them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pm/prf.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// The test's folder stands in for the home directory; no variable points
// at a real profile.
class ProfileLocationTest : public TempDirTest {
 protected:
  // Set while the fixture is constructed, so dir() must already name the folder before any SetUp
  // runs.
  ScopedEnv home{"HOME", dir().c_str()};
  // Unset, because USER_INI would win over the two folders that the tests vary.
  ScopedEnv user{"USER_INI", nullptr};
  ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
  // Only the name is set here. The file is absent until a test writes it, which lets a test check
  // that nothing else creates it.
  ScopedEnv system{"SYSTEM_INI", (dir() + "/SYSTEM.INI").c_str()};
};

// Tells three outcomes apart: the stored string, "absent" when the key is not found, and an empty
// string when the call returns 0.
std::string QueryString(HINI hini, const char* key) {
  char buffer[64];
  return PrfQueryProfileString(hini, "Quillday", key, "absent", buffer, sizeof buffer) ? buffer : "";
}

// Writes one string into the profile file at path through a private handle.
void WriteString(const std::string& path, const char* key, const char* value) {
  HINI hini = PrfOpenProfile(0, path.c_str());
  ASSERT_TRUE(PrfWriteProfileString(hini, "Quillday", key, value));
  // Stored at the close, so the file is complete when the caller goes on.
  PrfCloseProfile(hini);
}

// One process uses the same handle for a different file in each row, so the place must be worked
// out at each call. USER_INI comes first, then an absolute XDG_CONFIG_HOME, then .config below
// HOME. The folders need not exist: the write creates them.
TEST_F(ProfileLocationTest, TheUserProfileFollowsTheEnvironmentAtEachCall) {
  struct Row {
    const char* name;
    std::optional<std::string> userIni;
    std::optional<std::string> configHome;
    std::string expectedFile;  // relative to the home folder
  };
  const Row rows[] = {
      {"USER_INI", dir() + "/named/MINE.INI", dir() + "/config", "named/MINE.INI"},
      {"XDG_CONFIG_HOME", std::nullopt, dir() + "/config", "config/os2/OS2.INI"},
      {"relative XDG_CONFIG_HOME is ignored", std::nullopt, "config", ".config/os2/OS2.INI"},
      {"home", std::nullopt, std::nullopt, ".config/os2/OS2.INI"},
  };
  for (const Row& row : rows) {
    ScopedEnv userIni("USER_INI", row.userIni ? row.userIni->c_str() : nullptr);
    ScopedEnv configHome("XDG_CONFIG_HOME", row.configHome ? row.configHome->c_str() : nullptr);
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Quillday", "where", row.name)) << row.name;
    EXPECT_EQ(QueryString(HINI_USERPROFILE, "where"), row.name);
    EXPECT_TRUE(FileExists(row.expectedFile)) << row.name;
    // The last two rows expect the same file; one left behind would hide a write that went
    // elsewhere.
    std::filesystem::remove(row.expectedFile);
  }
}

// A relative HOME or XDG_CONFIG_HOME is ignored: the user profile is never
// looked for below the current folder (here the test's folder).
TEST_F(ProfileLocationTest, RelativeFoldersAreNeverTheUserProfilesPlace) {
  // The folders are made by hand because a private handle does not create them. Both files hold
  // the key, so a lookup in either wrong place would find it.
  std::filesystem::create_directories("relhome/.config/os2");
  std::filesystem::create_directories("config/os2");
  WriteString("relhome/.config/os2/OS2.INI", "relativeOnly", "below the current folder");
  WriteString("config/os2/OS2.INI", "relativeOnly", "below the current folder");
  ScopedEnv relativeHome("HOME", "relhome");
  // The cast gives both elements the type const char*; a bare nullptr beside a string literal
  // would leave the list without a common type.
  for (const char* configHome : {static_cast<const char*>(nullptr), "config"}) {
    ScopedEnv relativeConfig("XDG_CONFIG_HOME", configHome);
    EXPECT_EQ(QueryString(HINI_USERPROFILE, "relativeOnly"), "absent") << (configHome ? configHome : "unset");
  }
}

// The two profiles are combined key by key: "both" comes from the user profile, while "systemOnly"
// falls through to the system profile although the user profile has the same application. The two
// single handles do not mix.
TEST_F(ProfileLocationTest, HiniProfileReadsTheUserProfileThenTheSystemProfile) {
  ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Quillday", "both", "user"));
  WriteString("SYSTEM.INI", "both", "system");
  WriteString("SYSTEM.INI", "systemOnly", "system");
  EXPECT_EQ(QueryString(HINI_PROFILE, "both"), "user");
  EXPECT_EQ(QueryString(HINI_PROFILE, "systemOnly"), "system");
  EXPECT_EQ(QueryString(HINI_USERPROFILE, "systemOnly"), "absent");
  EXPECT_EQ(QueryString(HINI_SYSTEMPROFILE, "both"), "system");
}

TEST_F(ProfileLocationTest, HiniProfileWritesGoToTheUserProfile) {
  // The bytes 0B 00 are a 16-bit 11, low byte first, which is what the query below reads back into
  // value.
  EXPECT_TRUE(PrfWriteProfileData(HINI_PROFILE, "Quillday", "IncrementNum", "\x0B\x00", 2));
  EXPECT_TRUE(FileExists(".config/os2/OS2.INI"));
  EXPECT_FALSE(FileExists("SYSTEM.INI"));
  int16_t value = 0;
  ULONG length = 2;
  EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Quillday", "IncrementNum", &value, &length));
  EXPECT_EQ(value, 11);
}

// The refusal belongs to the handle, not to the file: WriteString changes the same file through a
// private handle. Deleting the application by a null key is refused like any other write.
TEST_F(ProfileLocationTest, TheSystemProfileIsNeverWritten) {
  WriteString("SYSTEM.INI", "key", "system");
  const std::string before = ReadFileBytes("SYSTEM.INI");
  EXPECT_FALSE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "Quillday", "key", "changed"));
  EXPECT_FALSE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "Quillday", nullptr, nullptr, 0));
  EXPECT_EQ(ReadFileBytes("SYSTEM.INI"), before);
}

// Reading must leave no trace: neither the files nor the folders they would lie in may be created.
TEST_F(ProfileLocationTest, AbsentProfilesReadAsEmpty) {
  ScopedEnv nowhere("SYSTEM_INI", (dir() + "/none/OS2SYS.INI").c_str());
  EXPECT_EQ(QueryString(HINI_PROFILE, "key"), "absent");
  EXPECT_EQ(QueryString(HINI_SYSTEMPROFILE, "key"), "absent");
  EXPECT_FALSE(FileExists("none"));
  EXPECT_FALSE(FileExists(".config"));
}

}  // namespace
