// SPDX-License-Identifier: GPL-2.0-or-later
// Profile writes: the changes of one open and close stored in one
// replacement at the close, the user profile written at once, links and
// files that are not the user's, and temporaries left behind by killed
// writers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/base/known_profile.h"
#include "pm/prf.h"
#include "seams/seam.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// A user id that owns nothing here: "another user" of the link tests.
constexpr uid_t OtherUser = 65534;

class ProfileWriteTest : public TempDirTest {
 protected:
  std::string userIni = dir() + "/USER.INI";
  ScopedEnv user{"USER_INI", userIni.c_str()};
  ScopedEnv system{"SYSTEM_INI", (dir() + "/SYSTEM.INI").c_str()};
};

std::optional<std::string> Stored(HINI hini, const char* app, const char* key) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, key, &size)) return std::nullopt;
  std::string value(size, '\0');
  ULONG length = size;
  if (!PrfQueryProfileData(hini, app, key, value.data(), &length)) return std::nullopt;
  return value;
}

// The value of app/key in the file at path, read through a fresh handle.
std::optional<std::string> StoredInFile(const char* path, const char* app, const char* key) {
  HINI hini = PrfOpenProfile(0, path);
  std::optional<std::string> value = Stored(hini, app, key);
  PrfCloseProfile(hini);
  return value;
}

std::string Number(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

BOOL WriteNumber(HINI hini, const char* key, int32_t value) {
  return PrfWriteProfileData(hini, "Quillday", key, &value, sizeof value);
}

ino_t InodeOf(const char* path) {
  struct stat info;
  return lstat(path, &info) == 0 ? info.st_ino : 0;
}

// ---- One replacement per open and close ----------------------------------------------

// The exit saves five keys: none reaches the file before the close, all of
// them do at the close, and reads meanwhile see them through every handle.
TEST_F(ProfileWriteTest, TheWritesOfOneOpenAreStoredTogetherAtTheClose) {
  WriteFileBytes("P.INI", known_profile::Image());
  const ino_t before = InodeOf("P.INI");
  HINI hini = PrfOpenProfile(0, "P.INI");
  const char* keys[] = {"x", "y", "cx", "cy", "HideMenu"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(WriteNumber(hini, keys[i], 100 + i));
    EXPECT_EQ(ReadFileBytes("P.INI"), known_profile::Image()) << "after writing " << keys[i];
    EXPECT_EQ(InodeOf("P.INI"), before);
    EXPECT_EQ(Stored(hini, "Quillday", keys[i]), Number(100 + i));
  }
  HINI other = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(other, "Quillday", "cy"), Number(103));
  EXPECT_EQ(Stored(other, "B", "k"), "v");
  PrfCloseProfile(other);  // stores what is waiting for the file

  EXPECT_TRUE(PrfCloseProfile(hini));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StoredInFile("P.INI", "Quillday", keys[i]), Number(100 + i));
  EXPECT_EQ(StoredInFile("P.INI", "Quillday", "x"), Number(100));
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"P.INI"});
}

TEST_F(ProfileWriteTest, DeletionsAndListsBeforeTheCloseSeeTheWaitingChanges) {
  WriteFileBytes("P.INI", known_profile::Image());
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileData(hini, "Quillday", "x", nullptr, 0));
  EXPECT_TRUE(PrfWriteProfileData(hini, "B", nullptr, nullptr, 0));
  EXPECT_TRUE(PrfWriteProfileString(hini, "New", "k", "n"));
  EXPECT_TRUE(PrfWriteProfileData(hini, "New", "gone", "g", 1));
  EXPECT_TRUE(PrfWriteProfileData(hini, "New", "gone", nullptr, 0));
  EXPECT_EQ(Stored(hini, "Quillday", "x"), std::nullopt);
  EXPECT_EQ(Stored(hini, "B", "k"), std::nullopt);
  EXPECT_EQ(Stored(hini, "New", "gone"), std::nullopt);
  EXPECT_EQ(Stored(hini, "Quillday", "Face"), std::string("Tms", 4));
  EXPECT_EQ(Stored(hini, nullptr, nullptr), std::string("Quillday\0New\0\0", 14));
  EXPECT_EQ(Stored(hini, "Quillday", nullptr), std::string("Face\0\0", 6));
  EXPECT_EQ(ReadFileBytes("P.INI"), known_profile::Image());
  EXPECT_TRUE(PrfCloseProfile(hini));
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, nullptr, nullptr), std::string("Quillday\0New\0\0", 14));
  EXPECT_EQ(Stored(hini, "New", nullptr), std::string("k\0\0", 3));
  PrfCloseProfile(hini);
}

// A store that fails at the close (a full disk) keeps the old file whole,
// leaves no temporary file and reports the failure through the close, with
// errno saying why.
TEST_F(ProfileWriteTest, AStoreThatFailsAtTheCloseKeepsTheOldFileAndSaysSo) {
  WriteFileBytes("P.INI", known_profile::Image());
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(WriteNumber(hini, "x", 7));
  EXPECT_TRUE(WriteNumber(hini, "y", 8));
  PmSeamFailCall(PmSeamCall::FileWrite, true);
  errno = 0;
  const BOOL closed = PrfCloseProfile(hini);
  const int reason = errno;
  PmSeamFailCall(PmSeamCall::FileWrite, false);
  EXPECT_FALSE(closed);
  EXPECT_EQ(reason, ENOSPC);
  EXPECT_EQ(ReadFileBytes("P.INI"), known_profile::Image());
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"P.INI"});
  EXPECT_EQ(StoredInFile("P.INI", "Quillday", "y"), std::nullopt);
}

// The user profile has no close: each write to it is stored at once.
TEST_F(ProfileWriteTest, TheUserProfileIsWrittenAtOnce) {
  const uint16_t slot = 41;
  EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Quillday", "IncrementNum", &slot, sizeof slot));
  EXPECT_EQ(StoredInFile(userIni.c_str(), "Quillday", "IncrementNum"), std::string("\x29\0", 2));
}

// ---- Links and files that are not the user's --------------------------------------------

// Whether a write follows P.INI -> ... to the file it leads to.
struct LinkCase {
  const char* name;
  // Makes P.INI a link, and the profile TARGET.INI where it leads.
  std::function<void()> make;
  bool followed;
};

void GiveAway(const char* path) { ASSERT_EQ(lchown(path, OtherUser, OtherUser), 0); }

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.name; }

class ProfileLinkTest : public ProfileWriteTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(ProfileLinkTest, ALinkIsFollowedOnlyWhenItAndItsFileAreTheUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
  WriteFileBytes("TARGET.INI", known_profile::Image());
  GetParam().make();
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  EXPECT_TRUE(PrfCloseProfile(hini));

  struct stat link;
  ASSERT_EQ(lstat("P.INI", &link), 0);
  if (GetParam().followed) {
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(StoredInFile("TARGET.INI", "App", "key"), std::string("value", 6));
    EXPECT_EQ(StoredInFile("TARGET.INI", "B", "k"), "v");
  } else {
    // The link is replaced by a profile of the user's own that holds only
    // the new value: nothing was read through the link.
    EXPECT_TRUE(S_ISREG(link.st_mode));
    EXPECT_EQ(link.st_uid, geteuid());
    EXPECT_EQ(ReadFileBytes("TARGET.INI"), known_profile::Image());
    EXPECT_EQ(StoredInFile("P.INI", "App", "key"), std::string("value", 6));
    EXPECT_EQ(StoredInFile("P.INI", "B", "k"), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, ProfileLinkTest,
    testing::Values(LinkCase{"OwnLinkToOwnFile", [] { ASSERT_EQ(symlink("TARGET.INI", "P.INI"), 0); }, true},
                    LinkCase{"OwnLinkThroughOwnLinkToOwnFile",
                             [] {
                               ASSERT_EQ(symlink("TARGET.INI", "MIDDLE.INI"), 0);
                               ASSERT_EQ(symlink("MIDDLE.INI", "P.INI"), 0);
                             },
                             true},
                    LinkCase{"OtherUsersLinkToOwnFile",
                             [] {
                               ASSERT_EQ(symlink("TARGET.INI", "P.INI"), 0);
                               GiveAway("P.INI");
                             },
                             false},
                    LinkCase{"OwnLinkToOtherUsersFile",
                             [] {
                               ASSERT_EQ(symlink("TARGET.INI", "P.INI"), 0);
                               GiveAway("TARGET.INI");
                             },
                             false},
                    LinkCase{"OwnLinkThroughOtherUsersLink",
                             [] {
                               ASSERT_EQ(symlink("TARGET.INI", "MIDDLE.INI"), 0);
                               GiveAway("MIDDLE.INI");
                               ASSERT_EQ(symlink("MIDDLE.INI", "P.INI"), 0);
                             },
                             false},
                    LinkCase{"OwnLinkLeadingNowhere", [] { ASSERT_EQ(symlink("MISSING.INI", "P.INI"), 0); }, false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A profile the user may not change: read-only for its owner, or another
// user's. Root could replace either through the folder; it is left alone.
struct ForbiddenCase {
  const char* name;
  mode_t mode;
  bool givenAway;
};

void PrintTo(const ForbiddenCase& row, std::ostream* out) { *out << row.name; }

class ForbiddenProfileTest : public ProfileWriteTest, public testing::WithParamInterface<ForbiddenCase> {};

TEST_P(ForbiddenProfileTest, IsLeftAloneAndTheWriteFails) {
  if (GetParam().givenAway && geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
  const std::vector<std::string> paths = {"P.INI", userIni};
  std::vector<struct stat> before(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    WriteFileBytes(paths[i], known_profile::Image());
    ASSERT_EQ(chmod(paths[i].c_str(), GetParam().mode), 0);
    if (GetParam().givenAway) GiveAway(paths[i].c_str());
    ASSERT_EQ(lstat(paths[i].c_str(), &before[i]), 0);
  }

  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "B", "k"), "v");  // it is still read
  errno = 0;
  EXPECT_FALSE(PrfWriteProfileString(hini, "App", "key", "value"));
  EXPECT_EQ(errno, EACCES) << "the reason the write failed";
  EXPECT_TRUE(PrfCloseProfile(hini));
  errno = 0;
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "App", "key", "value"));
  EXPECT_EQ(errno, EACCES);

  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    struct stat after;
    ASSERT_EQ(lstat(paths[i].c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before[i].st_ino);
    EXPECT_EQ(after.st_uid, before[i].st_uid);
    EXPECT_EQ(after.st_mode, before[i].st_mode);
    EXPECT_EQ(ReadFileBytes(paths[i]), known_profile::Image());
  }
  EXPECT_EQ(FolderNames("."), (std::vector<std::string>{"P.INI", "USER.INI"}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ForbiddenProfileTest,
                         testing::Values(ForbiddenCase{"ReadOnlyForItsOwner", 0444, false},
                                         ForbiddenCase{"OwnersWriteBitOff", 0464, false},
                                         ForbiddenCase{"AnotherUsersFile", 0644, true},
                                         ForbiddenCase{"AnotherUsersFileWritableByAll", 0666, true}),
                         [](const testing::TestParamInfo<ForbiddenCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Temporaries left by killed writers ----------------------------------------------------

void MakeOld(const char* path) {
  const timespec times[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW), 0);
}

void MakeFile(const char* path) { WriteFileBytes(path, "left behind"); }

// The next write of P.INI removes its own stale temporaries and those of
// P.INI.bak: plain files of the user, some seconds old, that no writer
// holds locked. Everything else stays.
TEST_F(ProfileWriteTest, TheNextWriteRemovesTemporariesLeftByKilledWriters) {
  WriteFileBytes("P.INI", known_profile::Image());
  const std::vector<std::string> stale = {".P.INI.a1B2c3", ".P.INI.ZZZZZZ", ".P.INI.bak.000000"};
  for (const std::string& name : stale) {
    MakeFile(name.c_str());
    MakeOld(name.c_str());
  }
  // Names of another pattern, another file's temporaries, a fresh one, a
  // locked one, a folder, a link and another user's file.
  std::vector<std::string> kept = {".P.INI.abc12",  ".P.INI.abc1234", ".P.INI.abc-12", "P.INI.abc123",
                                   ".Q.INI.abc123", ".P.INI.fresh1",  ".P.INI.locked"};
  for (const std::string& name : kept) {
    MakeFile(name.c_str());
    if (name != ".P.INI.fresh1") MakeOld(name.c_str());
  }
  const int locker = open(".P.INI.locked", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(locker, 0);
  ASSERT_EQ(flock(locker, LOCK_EX), 0);
  ASSERT_EQ(mkdir(".P.INI.folder", 0700), 0);
  ASSERT_EQ(symlink("P.INI", ".P.INI.link12"), 0);
  MakeOld(".P.INI.link12");
  kept.insert(kept.end(), {".P.INI.folder", ".P.INI.link12"});
  if (geteuid() == 0) {
    MakeFile(".P.INI.other1");
    GiveAway(".P.INI.other1");
    MakeOld(".P.INI.other1");
    kept.push_back(".P.INI.other1");
  }

  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  EXPECT_TRUE(PrfCloseProfile(hini));
  close(locker);

  kept.push_back("P.INI");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderNames("."), kept);
}

}  // namespace
