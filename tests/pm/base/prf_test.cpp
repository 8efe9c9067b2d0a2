// SPDX-License-Identifier: GPL-2.0-or-later
// Profiles: reading and writing values and strings, the exact file image,
// the write order, and the safety of writes.
#include "pm/prf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pm/base/known_profile.h"
#include "support/files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Every test runs in a fresh folder, with the user and system profiles
// inside it, so no real profile is ever read or written.
class ProfileTest : public TempDirTest {
 protected:
  // Declared before the ScopedEnv members, which use these strings: members are initialized in the
  // order of their declaration.
  std::string userIni = dir() + "/USER.INI";
  std::string systemIni = dir() + "/SYSTEM.INI";
  ScopedEnv user{"USER_INI", userIni.c_str()};
  ScopedEnv system{"SYSTEM_INI", systemIni.c_str()};
};

// The value stored under app/key, read whole, or nothing when absent.
std::optional<std::string> Stored(HINI hini, const char* app, const char* key) {
  // Asks for the size first, then for the data in a buffer of just that size. A null application
  // or key passes through and gives the list of names instead of a value.
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, key, &size)) return std::nullopt;
  std::string value(size, '\0');
  ULONG length = size;
  // A different length would mean that the two queries disagree, so it counts as a failure.
  if (!PrfQueryProfileData(hini, app, key, value.data(), &length) || length != size) return std::nullopt;
  return value;
}

// The names listed for a null application (applications) or a null key.
std::vector<std::string> Names(HINI hini, const char* app) {
  std::optional<std::string> list = Stored(hini, app, nullptr);
  std::vector<std::string> names;
  // The list is a run of names, each with its NUL, and one more NUL at the end. For "Quillday" and
  // "B" the names start at 0 and 9, and the NUL at 11 ends the loop.
  for (size_t at = 0; list && at < list->size() && (*list)[at] != '\0'; at = list->find('\0', at) + 1) {
    names.push_back(list->c_str() + at);
  }
  return names;
}

// Hands over the size as it is, so a test can pass one too large to store. An empty value would
// delete the key.
BOOL WriteBytes(HINI hini, const char* app, const char* key, const std::string& value) {
  return PrfWriteProfileData(hini, app, key, value.data(), ULONG(value.size()));
}

// Writes the known profile through the calls, in the order that gives its image.
void WriteKnownProfile(HINI hini) {
  // Stored as the four bytes 01 00 00 00, low byte first.
  const uint32_t one = 1;
  PrfWriteProfileData(hini, "Quillday", "x", &one, 4);
  PrfWriteProfileString(hini, "Quillday", "Face", "Tms");
  PrfWriteProfileData(hini, "B", "k", "v", 1);
}

// Compares bytes rather than reading the file back through the calls, where the same mistake in
// reading and writing would cancel out.
TEST_F(ProfileTest, WritesTheExactImageOfTheFormat) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  WriteKnownProfile(hini);
  PrfCloseProfile(hini);
  EXPECT_EQ(ReadFileBytes("P.INI"), known_profile::Image());
}

// Replacements and deletions leave the image that the remaining
// applications and keys would have had if written alone, in their order.
TEST_F(ProfileTest, EditsLeaveTheExactImageOfWhatRemains) {
  // Static, so that the lambdas can use it without a capture; with one they would not convert to
  // the function pointer in Row.
  static const uint32_t one = 1;
  // The header alone: no first application, a length of 20.
  const std::string emptyImage("\xFF\xFF\xFF\xFF\0\0\0\0\x14\0\0\0\0\0\0\0\0\0\0\0", 20);
  struct Row {
    const char* name;
    void (*edit)(HINI);
    std::string image;
  };
  const Row rows[] = {
      {"a replaced value of another length keeps its place",
       [](HINI h) {
         // The value grows from 2 bytes to 4 once the other records exist, so everything behind it
         // has to move while x stays ahead of Face.
         PrfWriteProfileData(h, "Quillday", "x", "\x02\x02", 2);
         PrfWriteProfileString(h, "Quillday", "Face", "Tms");
         PrfWriteProfileData(h, "B", "k", "v", 1);
         PrfWriteProfileData(h, "Quillday", "x", &one, 4);
       },
       known_profile::Image()},
      {"a key deleted between two others",
       [](HINI h) {
         PrfWriteProfileData(h, "Quillday", "x", &one, 4);
         PrfWriteProfileString(h, "Quillday", "gone", "zz");
         PrfWriteProfileString(h, "Quillday", "Face", "Tms");
         PrfWriteProfileData(h, "B", "k", "v", 1);
         PrfWriteProfileData(h, "Quillday", "gone", nullptr, 0);
       },
       known_profile::Image()},
      {"an application deleted by a null key",
       [](HINI h) {
         // Face is added after Gone but belongs to Quillday. Key records follow their application,
         // not the order of the calls.
         PrfWriteProfileData(h, "Quillday", "x", &one, 4);
         PrfWriteProfileString(h, "Gone", "a", "1");
         PrfWriteProfileString(h, "Gone", "b", "2");
         PrfWriteProfileString(h, "Quillday", "Face", "Tms");
         PrfWriteProfileData(h, "B", "k", "v", 1);
         PrfWriteProfileData(h, "Gone", nullptr, nullptr, 0);
       },
       known_profile::Image()},
      {"an application whose only key is deleted",
       [](HINI h) {
         // Gone is the first application here, so its removal must also change where the header
         // says the first one starts.
         PrfWriteProfileString(h, "Gone", "a", "1");
         WriteKnownProfile(h);
         // With its only key the application goes too; no record without keys may remain.
         PrfWriteProfileString(h, "Gone", "a", nullptr);
       },
       known_profile::Image()},
      {"every application deleted",
       [](HINI h) {
         // Removing everything leaves a file that holds the bare header, not an absent or empty
         // one.
         WriteKnownProfile(h);
         PrfWriteProfileData(h, "Quillday", nullptr, nullptr, 0);
         PrfWriteProfileData(h, "B", nullptr, nullptr, 0);
       },
       emptyImage},
  };
  for (const Row& row : rows) {
    // Each edit must start from an empty profile, not from the result of the row before.
    std::remove("P.INI");
    HINI hini = PrfOpenProfile(0, "P.INI");
    row.edit(hini);
    PrfCloseProfile(hini);
    EXPECT_EQ(ReadFileBytes("P.INI"), row.image) << row.name;
  }
}

// The file comes straight from the known image, so reading is checked apart from writing.
TEST_F(ProfileTest, ReadsAProfileItDidNotWrite) {
  WriteFileBytes("P.INI", known_profile::Image());
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "Quillday", "x"), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(Stored(hini, "Quillday", "Face"), std::string("Tms\0", 4));
  EXPECT_EQ(Stored(hini, "B", "k"), "v");
  EXPECT_EQ(Names(hini, nullptr), (std::vector<std::string>{"Quillday", "B"}));
  EXPECT_EQ(Names(hini, "Quillday"), (std::vector<std::string>{"x", "Face"}));
  PrfCloseProfile(hini);
}

// Another tool may lay out the same records differently: here the names and
// values come first and the records after them, the last key first. The
// chains alone give the order; the first write stores the usual layout.
TEST_F(ProfileTest, ReadsRecordsLaidOutInAnyOrderAndRewritesThemInTheUsualOne) {
  // The header puts the first application at 79 and the length at 99: 20 bytes of header, 11 of
  // names and values, two key records of 24 and an application record of 20.
  const unsigned char foreign[] = {0xFF, 0xFF, 0xFF, 0xFF, 79, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0,
                                   'k', '1', 0, '1', 'k', '2', 0, '2', '2',  // 20: names and values
                                   // 31: key "k2", the last: name at 26, 2 bytes of value at 29
                                   0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 26, 0, 0, 0, 2, 0, 2, 0, 29, 0, 0, 0,
                                   // 55: key "k1", next 31: name at 22, 1 byte of value at 25
                                   31, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 22, 0, 0, 0, 1, 0, 1, 0, 25, 0, 0, 0,
                                   // 79: application "A", the last: first key 55, name at 20
                                   0, 0, 0, 0, 55, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 20, 0, 0, 0};
  // The same 99 bytes in another arrangement: each record is followed at once by its name and, for
  // a key, its value. So k1's record at 42 ends at 66, its 3 byte name at 69 and its 1 byte value
  // at 70, where k2 starts.
  const unsigned char usual[] = {
      0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // 20: application "A": first key 42, name at 40
      0, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 40, 0, 0, 0, 'A', 0,
      // 42: key "k1": next 70, name at 66, value at 69
      70, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 66, 0, 0, 0, 1, 0, 1, 0, 69, 0, 0, 0, 'k', '1', 0, '1',
      // 70: key "k2", the last: name at 94, value at 97
      0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 94, 0, 0, 0, 2, 0, 2, 0, 97, 0, 0, 0, 'k', '2', 0, '2', '2'};
  // Built with an explicit size, as the bytes hold NULs that would end a C string.
  WriteFileBytes("P.INI", std::string(reinterpret_cast<const char*>(foreign), sizeof foreign));
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Names(hini, "A"), (std::vector<std::string>{"k1", "k2"}));
  EXPECT_EQ(Stored(hini, "A", "k1"), "1");
  EXPECT_EQ(Stored(hini, "A", "k2"), "22");
  // Adding k3 and deleting it again leaves the content as it was but still causes a store. A write
  // that changes nothing would leave the foreign layout in place.
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "k3", "3"));
  ASSERT_TRUE(PrfWriteProfileString(hini, "A", "k3", nullptr));
  PrfCloseProfile(hini);
  EXPECT_EQ(ReadFileBytes("P.INI"), std::string(reinterpret_cast<const char*>(usual), sizeof usual));
  EXPECT_FALSE(FileExists("P.INI.bak"));  // it was sound, not damaged
}

// The row names serve as key names too. Closing and opening again between the two loops makes the
// values pass through the file.
TEST_F(ProfileTest, ValuesRoundTripThroughTheFile) {
  struct Row {
    const char* name;
    std::string value;
  };
  const Row rows[] = {
      {"one byte", "\x7F"},
      {"16-bit flag", std::string("\x01\x00", 2)},
      {"bytes with NULs inside", std::string("a\0b\0\xFF", 5)},
      {"largest value", std::string(65535, 'z')},
  };
  HINI hini = PrfOpenProfile(0, "P.INI");
  for (const Row& row : rows) ASSERT_TRUE(WriteBytes(hini, "App", row.name, row.value)) << row.name;
  PrfCloseProfile(hini);
  hini = PrfOpenProfile(0, "P.INI");
  for (const Row& row : rows) EXPECT_EQ(Stored(hini, "App", row.name), row.value) << row.name;
  PrfCloseProfile(hini);
}

// The NUL counts everywhere: "WarpSans" takes 9 bytes, and the empty string takes 1, which sets it
// apart from a deletion. The size query, the stored value and the length returned by the string
// query must agree on this.
TEST_F(ProfileTest, AStringIsStoredWithItsNul) {
  struct Row {
    const char* name;
    const char* text;
    std::string stored;
  };
  const Row rows[] = {
      {"a face name", "WarpSans", std::string("WarpSans\0", 9)},
      {"the empty string is a value, not a deletion", "", std::string("\0", 1)},
  };
  HINI hini = PrfOpenProfile(0, "P.INI");
  for (const Row& row : rows) {
    ASSERT_TRUE(PrfWriteProfileString(hini, "App", row.name, row.text)) << row.name;
    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(hini, "App", row.name, &size)) << row.name;
    EXPECT_EQ(size, row.stored.size()) << row.name;
    EXPECT_EQ(Stored(hini, "App", row.name), row.stored) << row.name;
    char buffer[16];
    EXPECT_EQ(PrfQueryProfileString(hini, "App", row.name, "default", buffer, sizeof buffer), row.stored.size())
        << row.name;
    EXPECT_STREQ(buffer, row.text) << row.name;
  }
  PrfCloseProfile(hini);
}

// The length fields of a key are 16 bits wide, so 65535 is the largest length they can hold. A
// value one byte longer must be refused whole, not cut.
TEST_F(ProfileTest, RefusesAValueLongerThan65535Bytes) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  const std::string tooLong(65536, 'z');
  EXPECT_FALSE(WriteBytes(hini, "App", "big", tooLong));
  EXPECT_FALSE(PrfWriteProfileString(hini, "App", "big", std::string(65535, 's').c_str()));  // 65,536 with the NUL
  EXPECT_EQ(Stored(hini, "App", "big"), std::nullopt);
  EXPECT_FALSE(FileExists("P.INI"));
  PrfCloseProfile(hini);
}

// Names are unique within their own application only: C gets a key k of its own beside the one in
// B. The new text for x is longer than the old value, yet x stays first.
TEST_F(ProfileTest, ReplacingKeepsThePlaceAndNewNamesGoLast) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  WriteKnownProfile(hini);
  PrfWriteProfileString(hini, "Quillday", "x", "replaced");
  PrfWriteProfileString(hini, "Quillday", "later", "1");
  PrfWriteProfileString(hini, "C", "k", "1");
  PrfCloseProfile(hini);
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Names(hini, nullptr), (std::vector<std::string>{"Quillday", "B", "C"}));
  EXPECT_EQ(Names(hini, "Quillday"), (std::vector<std::string>{"x", "Face", "later"}));
  EXPECT_EQ(Stored(hini, "Quillday", "x"), std::string("replaced", 9));
  PrfCloseProfile(hini);
}

// Either missing data or a length of 0 is enough to delete: the first row passes a length of 4
// with null data, the second real data with length 0. An application goes with its last key, as
// the final row shows.
TEST_F(ProfileTest, NoDataDeletesTheKeyAndANullKeyTheApplication) {
  struct Row {
    const char* name;
    BOOL (*erase)(HINI);
    std::vector<std::string> apps;
    std::vector<std::string> quilldayKeys;
  };
  const Row rows[] = {
      {"null data",
       [](HINI h) { return PrfWriteProfileData(h, "Quillday", "x", nullptr, 4); },
       {"Quillday", "B"},
       {"Face"}},
      {"zero length",
       [](HINI h) { return PrfWriteProfileData(h, "Quillday", "x", "1", 0); },
       {"Quillday", "B"},
       {"Face"}},
      {"null string",
       [](HINI h) { return PrfWriteProfileString(h, "Quillday", "x", nullptr); },
       {"Quillday", "B"},
       {"Face"}},
      {"null key", [](HINI h) { return PrfWriteProfileData(h, "Quillday", nullptr, nullptr, 0); }, {"B"}, {}},
      {"last key of an application",
       [](HINI h) { return PrfWriteProfileData(h, "B", "k", nullptr, 0); },
       {"Quillday"},
       {"x", "Face"}},
  };
  for (const Row& row : rows) {
    // Written afresh for each row, since the deletion before has changed the file.
    WriteFileBytes("P.INI", known_profile::Image());
    HINI hini = PrfOpenProfile(0, "P.INI");
    EXPECT_TRUE(row.erase(hini)) << row.name;
    PrfCloseProfile(hini);
    hini = PrfOpenProfile(0, "P.INI");
    EXPECT_EQ(Names(hini, nullptr), row.apps) << row.name;
    EXPECT_EQ(Names(hini, "Quillday"), row.quilldayKeys) << row.name;
    PrfCloseProfile(hini);
  }
}

// Face holds 4 bytes, "Tms" and its NUL. With room for 2 the call still succeeds, copies "Tm"
// without adding a NUL, and sets the length to what was copied.
TEST_F(ProfileTest, QueryDataCopiesAtMostTheCallersLength) {
  WriteFileBytes("P.INI", known_profile::Image());
  HINI hini = PrfOpenProfile(0, "P.INI");
  char buffer[4] = {'-', '-', '-', '-'};
  ULONG length = 2;
  EXPECT_TRUE(PrfQueryProfileData(hini, "Quillday", "Face", buffer, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(std::string(buffer, 4), "Tm--");
  PrfCloseProfile(hini);
}

// A caller can put its default into the field and ignore the result. The third pair differs from a
// stored name only in case, so names are compared exactly.
TEST_F(ProfileTest, AnAbsentKeyLeavesBufferAndLengthAlone) {
  WriteFileBytes("P.INI", known_profile::Image());
  HINI hini = PrfOpenProfile(0, "P.INI");
  const char* missing[][2] = {{"Quillday", "absent"}, {"Absent", "x"}, {"quillday", "x"}};
  for (const auto& names : missing) {
    int16_t field = 18;
    ULONG length = 2;
    EXPECT_FALSE(PrfQueryProfileData(hini, names[0], names[1], &field, &length)) << names[0] << "/" << names[1];
    EXPECT_EQ(field, 18);
    EXPECT_EQ(length, 2u);
  }
  PrfCloseProfile(hini);
}

// The count returned includes the NUL. With room for 8, "Times New Roman" becomes "Times N" and a
// NUL, count 8. A value stored without a NUL gets one, so "abc" counts 4; an inner NUL ends the
// string, so "ab" counts 3. The default is cut in the same way.
TEST_F(ProfileTest, QueryStringCutsToFitAndFallsBackToTheDefault) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  PrfWriteProfileString(hini, "App", "face", "Times New Roman");
  PrfWriteProfileData(hini, "App", "unterminated", "abc", 3);
  PrfWriteProfileData(hini, "App", "inner NUL", "ab\0cd", 5);
  struct Row {
    const char* name;
    const char* key;
    const char* fallback;
    ULONG size;
    ULONG returned;
    std::string buffer;  // the whole buffer of 8 bytes afterwards, '#' where untouched
  };
  const Row rows[] = {
      {"fits", "face", "x", 8, 8, std::string("Times N\0", 8)},
      {"room for the NUL only", "face", "x", 1, 1, std::string("\0#######", 8)},
      {"no room at all", "face", "x", 0, 0, "########"},
      {"stored without a NUL", "unterminated", "x", 8, 4, std::string("abc\0####", 8)},
      {"ends at an inner NUL", "inner NUL", "x", 8, 3, std::string("ab\0#####", 8)},
      {"absent: the default", "absent", "WarpSans", 8, 8, std::string("WarpSan\0", 8)},
      {"absent without default", "absent", nullptr, 8, 0, "########"},
  };
  for (const Row& row : rows) {
    char buffer[8];
    // The fill shows which bytes the call wrote: nothing may change behind the NUL, or at all when
    // the count is 0.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(PrfQueryProfileString(hini, "App", row.key, row.fallback, buffer, row.size), row.returned) << row.name;
    EXPECT_EQ(std::string(buffer, 8), row.buffer) << row.name;
  }
  PrfCloseProfile(hini);
}

// Writes through a handle are stored when it is closed.
TEST_F(ProfileTest, ANewFileAppearsOnlyWhenTheFirstWriteIsStored) {
  HINI hini = PrfOpenProfile(0, "NEW.INI");
  // Opening an absent file is no failure: the handle is valid and the profile reads as empty.
  ASSERT_NE(hini, NULLHANDLE);
  EXPECT_EQ(Names(hini, nullptr), std::vector<std::string>{});
  EXPECT_FALSE(FileExists("NEW.INI"));
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  // The write has succeeded but is only held in memory until the close.
  EXPECT_FALSE(FileExists("NEW.INI"));
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(FileExists("NEW.INI"));
}

// Opening still gives a handle, but the write fails at the call itself rather than at the close.
// The missing folder is not created, unlike the one for the user profile's usual place.
TEST_F(ProfileTest, AProfileInAMissingFolderOpensEmptyAndRefusesWrites) {
  HINI hini = PrfOpenProfile(0, "missing/P.INI");
  ASSERT_NE(hini, NULLHANDLE);
  EXPECT_EQ(Stored(hini, "App", "key"), std::nullopt);
  EXPECT_FALSE(PrfWriteProfileString(hini, "App", "key", "value"));
  EXPECT_FALSE(FileExists("missing"));
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileTest, ClosedAndUnknownHandlesFailCleanly) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  PrfWriteProfileString(hini, "App", "key", "value");
  EXPECT_TRUE(PrfCloseProfile(hini));
  // The first close ends the handle's life, so a second one reports failure.
  EXPECT_FALSE(PrfCloseProfile(hini));
  char buffer[8] = "#######";
  ULONG length = sizeof buffer;
  EXPECT_FALSE(PrfQueryProfileData(hini, "App", "key", buffer, &length));
  // A dead handle gives 0 and leaves the buffer alone; the default is meant only for a key that is
  // absent from an open profile.
  EXPECT_EQ(PrfQueryProfileString(hini, "App", "key", "default", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "#######");
  EXPECT_FALSE(PrfWriteProfileString(hini, "App", "key", "other"));
  EXPECT_EQ(PrfOpenProfile(0, ""), NULLHANDLE);
  EXPECT_EQ(PrfOpenProfile(0, nullptr), NULLHANDLE);
}

// The second handle reads the value before either is closed, so unstored writes belong to the file
// and not to the handle that made them.
TEST_F(ProfileTest, AWriteIsSeenByEveryHandleOnTheFile) {
  HINI first = PrfOpenProfile(0, "P.INI");
  HINI second = PrfOpenProfile(0, "P.INI");
  PrfWriteProfileString(first, "App", "key", "value");
  EXPECT_EQ(Stored(second, "App", "key"), std::string("value", 6));
  PrfCloseProfile(first);
  PrfCloseProfile(second);
}

// The open handle saw no file, yet the store must add to what is there now rather than overwrite
// it. The other program's applications keep their places and App goes last.
TEST_F(ProfileTest, AWriteKeepsWhatAnotherProgramStoredMeanwhile) {
  HINI hini = PrfOpenProfile(0, "P.INI");
  WriteFileBytes("P.INI", known_profile::Image());  // written behind the open handle
  PrfWriteProfileString(hini, "App", "key", "value");
  PrfCloseProfile(hini);
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Names(hini, nullptr), (std::vector<std::string>{"Quillday", "B", "App"}));
  PrfCloseProfile(hini);
}

// P.INI holds the known profile. Another program changes it between two
// opens: in place with the same size (a new value of the same length), by
// replacing it, or by removing it.
void ExpectEachChangeSeenAtTheNextOpen() {
  // The expected value goes from "v" to "w", back to "v" and then to nothing. Each step differs
  // from the one before, so a stale copy is noticed every time.
  std::string changed = known_profile::Image();
  changed[160] = 'w';  // the value of B/k
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "B", "k"), "v");
  PrfCloseProfile(hini);
  // Same name and same size, so the size alone cannot give this change away.
  WriteFileBytes("P.INI", changed);
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "B", "k"), "w");
  PrfCloseProfile(hini);
  WriteFileBytes("OTHER.INI", known_profile::Image());
  // The rename puts a different file under the name, where the write above changed the existing
  // one.
  ASSERT_EQ(rename("OTHER.INI", "P.INI"), 0);
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "B", "k"), "v");
  PrfCloseProfile(hini);
  // With the file gone the profile must read as empty, not as it was last seen.
  ASSERT_EQ(unlink("P.INI"), 0);
  hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Stored(hini, "B", "k"), std::nullopt);
  PrfCloseProfile(hini);
}

// Here the changes follow the first write at once, so the times of the file may differ little or
// not at all.
TEST_F(ProfileTest, ChangesByAnotherProgramAreSeenAtTheNextOpen) {
  WriteFileBytes("P.INI", known_profile::Image());
  ExpectEachChangeSeenAtTheNextOpen();
}

TEST_F(ProfileTest, ChangesToAProfileUnchangedForSecondsAreSeenToo) {
  // A profile left alone for a few seconds is reused without reading it
  // while it stays unchanged; a change must still show.
  WriteFileBytes("P.INI", known_profile::Image());
  // The pause comes before the first open in the helper, which therefore meets a file old enough
  // to be kept for reuse. A shorter one might only repeat the test above.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  ExpectEachChangeSeenAtTheNextOpen();
}

// A store puts a new file in place of the old one, so the permissions have to be carried over to
// it. The folder must then hold P.INI alone, which rules out a .bak copy as well.
TEST_F(ProfileTest, AWriteLeavesNoTemporaryFileAndKeepsThePermissions) {
  WriteFileBytes("P.INI", known_profile::Image());
  // Set after the file exists, because the mode given at creation is subject to the umask.
  ASSERT_EQ(chmod("P.INI", 0640), 0);
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  PrfCloseProfile(hini);
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"P.INI"});
  struct stat info;
  ASSERT_EQ(stat("P.INI", &info), 0);
  // The mask drops the file type and keeps the permission bits with the set-ID and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Both writes succeed but change nothing: one stores the value already there, the other deletes a
// key that is absent. The close then has nothing to store.
TEST_F(ProfileTest, WritingTheSameValueAgainLeavesTheFileAlone) {
  WriteFileBytes("P.INI", known_profile::Image());
  struct stat before, after;
  ASSERT_EQ(stat("P.INI", &before), 0);
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileData(hini, "B", "k", "v", 1));
  EXPECT_TRUE(PrfWriteProfileData(hini, "B", "absent", nullptr, 0));
  PrfCloseProfile(hini);
  ASSERT_EQ(stat("P.INI", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // a replacement would be a new file
}

// Replacing the name P.INI itself would turn the link into a plain file and leave REAL.INI with
// the old content. The store has to find the linked file and replace that one.
TEST_F(ProfileTest, AWriteThroughALinkReplacesTheLinkedFile) {
  WriteFileBytes("REAL.INI", known_profile::Image());
  ASSERT_EQ(symlink("REAL.INI", "P.INI"), 0);
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "App", "key", "value"));
  PrfCloseProfile(hini);
  struct stat info;
  // lstat describes the link itself; stat would follow it and report on REAL.INI.
  ASSERT_EQ(lstat("P.INI", &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  hini = PrfOpenProfile(0, "REAL.INI");
  EXPECT_EQ(Stored(hini, "App", "key"), std::string("value", 6));
  PrfCloseProfile(hini);
}

// A folder under the profile's name exists but cannot be read as a file. Unlike an absent file it
// must not be taken for a new profile: reading gives no names, and the write is refused at the
// call.
TEST_F(ProfileTest, APathThatCannotBeReadIsNeverWritten) {
  ASSERT_EQ(mkdir("P.INI", 0755), 0);
  HINI hini = PrfOpenProfile(0, "P.INI");
  EXPECT_EQ(Names(hini, nullptr), std::vector<std::string>{});
  EXPECT_FALSE(PrfWriteProfileString(hini, "App", "key", "value"));
  PrfCloseProfile(hini);
  struct stat info;
  ASSERT_EQ(stat("P.INI", &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The refused write may leave neither a temporary file nor a copy beside the folder.
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"P.INI"});
}

}  // namespace
