// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged profiles: the reader keeps what is sound and stops at the first
// fault; the first write keeps the damaged file as NAME.bak and stores a
// sound one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pm/base/known_profile.h"
#include "pm/prf.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using namespace known_profile;

// Points USER_INI into the test's folder, so that the test that writes through HINI_USERPROFILE
// damages and repairs a file of its own. The other tests open P.INI there by name.
class DamagedProfileTest : public TempDirTest {
 protected:
  ScopedEnv user{"USER_INI", (dir() + "/USER.INI").c_str()};
};

// Every application/key pair the profile lists, in order.
std::vector<std::string> Contents(HINI hini) {
  // Lists the applications first, then the keys of each. A list is a run of names, each with its
  // NUL, and an empty name ends it; the loops also stop at the length the query gave back, so a
  // list without that end is not overrun. An application without readable keys adds nothing to the
  // result.
  std::vector<std::string> pairs;
  char apps[4096];
  ULONG appsLength = sizeof apps;
  if (!PrfQueryProfileData(hini, nullptr, nullptr, apps, &appsLength)) return pairs;
  for (const char* app = apps; app < apps + appsLength && *app; app += strlen(app) + 1) {
    char keys[4096];
    ULONG keysLength = sizeof keys;
    if (!PrfQueryProfileData(hini, app, nullptr, keys, &keysLength)) continue;
    for (const char* key = keys; key < keys + keysLength && *key; key += strlen(key) + 1) {
      pairs.push_back(std::string(app) + "/" + key);
    }
  }
  return pairs;
}

// Opens a handle of its own, so the caller must have closed the one it wrote through: writes are
// stored at the close.
std::vector<std::string> ContentsOfFile(const char* path) {
  HINI hini = PrfOpenProfile(0, path);
  std::vector<std::string> pairs = Contents(hini);
  PrfCloseProfile(hini);
  return pairs;
}

std::string Damaged(const std::function<void(std::string&)>& damage) {
  std::string image = Image();
  damage(image);
  return image;
}

// One damaged image and the pairs that must survive it.
struct DamageRow {
  const char* name;
  std::string image;
  std::vector<std::string> sound;  // what can still be read
};

// Each row breaks one thing in the known image. Reading stops at the first fault, so sound records
// behind it are lost too: a fault in Face leaves only Quillday/x, although B is intact.
std::vector<DamageRow> DamageRows() {
  const std::vector<std::string> all = {"Quillday/x", "Quillday/Face", "B/k"};
  const std::vector<std::string> firstApp = {"Quillday/x", "Quillday/Face"};
  // Offsets in the undamaged image: Quillday's record at 20 and its name at 40; key x at 49, name
  // at 73; key Face at 79, name at 103, with its NUL at 107; B at 112, name at 132; key k at 134,
  // name at 158, value at 160; 161 bytes in all. The cut at 140 thus falls six bytes into k's
  // record. A wrong length field or a last application linked to itself costs no pair, as all
  // three can still be reached.
  return {
      {"header cut short", Image().substr(0, 10), {}},
      {"wrong signature", Damaged([](std::string& i) { Patch32(i, 0, 0x12345678); }), {}},
      {"file cut inside the second application", Image().substr(0, 140), firstApp},
      {"file length field wrong", Damaged([](std::string& i) { Patch32(i, 8, 999); }), all},
      {"first application past the end", Damaged([](std::string& i) { Patch32(i, 4, 5000); }), {}},
      {"first application inside the header", Damaged([](std::string& i) { Patch32(i, 4, 4); }), {}},
      {"application name past the end", Damaged([](std::string& i) { Patch32(i, AppB + 16, 5000); }), firstApp},
      {"overlong name", Damaged([](std::string& i) { Patch16(i, AppB + 12, 60000), Patch16(i, AppB + 14, 60000); }),
       firstApp},
      {"name lengths disagree", Damaged([](std::string& i) { Patch16(i, KeyFace + 10, 6); }), {"Quillday/x"}},
      {"name without its NUL", Damaged([](std::string& i) { i[107] = 'X'; }), {"Quillday/x"}},
      {"name with a NUL inside", Damaged([](std::string& i) { i[104] = '\0'; }), {"Quillday/x"}},
      {"name of length 0", Damaged([](std::string& i) { Patch16(i, AppB + 12, 0), Patch16(i, AppB + 14, 0); }),
       firstApp},
      {"key name twice in one application",
       Damaged([](std::string& i) {
         // Both name lengths become 2 and the name offset 73, where "x" and its NUL lie, so Face
         // turns into a second x.
         Patch16(i, KeyFace + 8, 2), Patch16(i, KeyFace + 10, 2), Patch32(i, KeyFace + 12, 73);
       }),
       {"Quillday/x"}},
      {"value past the end", Damaged([](std::string& i) { Patch32(i, KeyK + 20, 5000); }), firstApp},
      {"value lengths disagree", Damaged([](std::string& i) { Patch16(i, KeyX + 18, 3); }), {}},
      {"loop in the key links", Damaged([](std::string& i) { Patch32(i, KeyFace, KeyX); }), firstApp},
      {"application linked to itself", Damaged([](std::string& i) { Patch32(i, AppB, AppB); }), all},
      {"key record on its application's record",
       Damaged([](std::string& i) { Patch32(i, QuilldayApp + 4, QuilldayApp); }),
       {}},
      {"values sharing more bytes than the file has", Damaged([](std::string& i) {
         // The value now covers the whole file from offset 0. It lies within bounds by itself;
         // only together with the other values does it claim more bytes than the file has.
         Patch16(i, KeyK + 16, Size), Patch16(i, KeyK + 18, Size), Patch32(i, KeyK + 20, 0);
       }),
       firstApp},
      {"application name twice",
       Damaged([](std::string& i) { Patch16(i, AppB + 12, 9), Patch16(i, AppB + 14, 9), Patch32(i, AppB + 16, 40); }),
       firstApp},
  };
}

TEST_F(DamagedProfileTest, ReadsWhatIsSoundUpToTheFault) {
  for (const DamageRow& row : DamageRows()) {
    WriteFileBytes("P.INI", row.image);
    EXPECT_EQ(ContentsOfFile("P.INI"), row.sound) << row.name;
  }
}

// Two writes for each row: the first must copy the damaged bytes to P.INI.bak and store the sound
// pairs with the new one last; the second finds a sound file and must make no copy.
TEST_F(DamagedProfileTest, TheFirstWriteKeepsTheDamagedFileAsBak) {
  for (const DamageRow& row : DamageRows()) {
    // A copy left by the row before would satisfy the check for a new one.
    std::filesystem::remove("P.INI.bak");
    WriteFileBytes("P.INI", row.image);
    HINI hini = PrfOpenProfile(0, "P.INI");
    EXPECT_TRUE(PrfWriteProfileString(hini, "New", "key", "value")) << row.name;
    // The close stores the write, so the copy and the new file can be checked only after it.
    PrfCloseProfile(hini);
    ASSERT_TRUE(FileExists("P.INI.bak")) << row.name;
    EXPECT_EQ(ReadFileBytes("P.INI.bak"), row.image) << row.name;
    std::vector<std::string> expected = row.sound;
    expected.push_back("New/key");
    EXPECT_EQ(ContentsOfFile("P.INI"), expected) << row.name;
    // The file is sound now: a second write makes no copy.
    std::filesystem::remove("P.INI.bak");
    hini = PrfOpenProfile(0, "P.INI");
    EXPECT_TRUE(PrfWriteProfileString(hini, "New", "other", "value")) << row.name;
    PrfCloseProfile(hini);
    EXPECT_FALSE(FileExists("P.INI.bak")) << row.name;
  }
}

// Deleting an absent key succeeds without changing the content, so there is nothing to store. The
// damage alone must not cause a rewrite or a copy.
TEST_F(DamagedProfileTest, AWriteThatChangesNothingLeavesADamagedFileAlone) {
  const std::string image = Image().substr(0, 140);
  WriteFileBytes("P.INI", image);
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileData(hini, "Quillday", "absent", nullptr, 0));
  PrfCloseProfile(hini);
  EXPECT_EQ(ReadFileBytes("P.INI"), image);
  EXPECT_FALSE(FileExists("P.INI.bak"));
}

// A file of 0 bytes counts as a profile without applications, not as a damaged one, so no copy is
// made. The header cut to 10 bytes in the table above is damage.
TEST_F(DamagedProfileTest, AnEmptyFileIsAnEmptyProfile) {
  WriteFileBytes("P.INI", "");
  EXPECT_EQ(ContentsOfFile("P.INI"), std::vector<std::string>{});
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "New", "key", "value"));
  PrfCloseProfile(hini);
  EXPECT_FALSE(FileExists("P.INI.bak"));
}

TEST_F(DamagedProfileTest, ADamagedUserProfileIsKeptToo) {
  WriteFileBytes("USER.INI", Image().substr(0, 140));
  // No close follows for HINI_USERPROFILE: the copy must be there as soon as the call returns. The
  // new key joins Quillday, the application that survives the cut at 140; B is lost.
  EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Quillday", "IncrementNum", "\x01\x00", 2));
  EXPECT_EQ(ReadFileBytes("USER.INI.bak"), Image().substr(0, 140));
  EXPECT_EQ(ContentsOfFile("USER.INI"),
            (std::vector<std::string>{"Quillday/x", "Quillday/Face", "Quillday/IncrementNum"}));
}

}  // namespace
