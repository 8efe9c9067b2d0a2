// SPDX-License-Identifier: GPL-2.0-or-later
// LoadDay over package directories made in a temporary folder: the entries,
// their fonts, the text file, the flags, and what an empty or damaged
// directory gives.
#include "packages/load_day.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/settings_record.h"
#include "pm/msgbox.h"
#include "pm/prf.h"
#include "seams/seam.h"
#include "support/files.h"
#include "support/msgbox_recorder.h"
#include "support/package_writer.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"
#include "support/utc_time.h"

namespace {

namespace pw = package_writer;

// One package: title, marker, and slot k = "<name> day k" with the
// reference "<marker>Ref k" when the marker is not 0.
pw::Package NamedPackage(const std::string& title, char marker) {
  // Slot 5 of "Alpha" with a tilde is "Alpha day 5 ~Ref 5", which loads as text "Alpha day 5 " and
  // reference "Ref 5". Marker 0 also leaves out the space before the reference, so the text is
  // then "Alpha day 5".
  pw::Package package;
  package.Titles = {{title}};
  package.Marker = marker;
  for (int slot = 0; slot < pw::SlotCount; ++slot) {
    std::string text = title + " day " + std::to_string(slot);
    if (marker) text += std::string(" ") + marker + "Ref " + std::to_string(slot);
    package.Slots[slot] = {text};
  }
  return package;
}

void WritePackage(const std::string& name, const pw::Package& package) { pw::WriteFile(name, pw::Build(package)); }

// A copy of an entry in strings of its own, so it can still be compared after the list has been
// freed or replaced by another load.
struct EntrySummary {
  std::string FileName;
  std::string Title;
  std::string Text;
  std::string Reference;
  std::string FaceName;
  SHORT FontSize;
};

// The first piece lies inside the entry and further pieces hang from its Next pointer, so the walk
// starts at the address of FirstPiece and joins the texts in list order.
std::vector<EntrySummary> Entries() {
  std::vector<EntrySummary> entries;
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    std::string text;
    for (const TextPiece* piece = &entry->FirstPiece; piece; piece = piece->Next) text += piece->Text;
    entries.push_back({entry->FileName, entry->Title, text, entry->Reference, entry->FaceName, entry->FontSize});
  }
  return entries;
}

std::vector<std::string> EntryFileNames() {
  std::vector<std::string> names;
  for (const EntrySummary& entry : Entries()) names.push_back(entry.FileName);
  return names;
}

class LoadDayTest : public ::testing::Test {
 protected:
  // The state LoadDay works with is global and outlives a test, so it is set anew here: settings,
  // default face, day, offset, answer flags and date.
  void SetUp() override {
    Settings = InitialSettings;
    CopyField(DefaultFace, DefaultFaceSize, "WarpSans");
    DayIndex = 0;
    IncrementIndex = 0;
    ResetDayOffset();
    ShowAnswers = 0;
    AnswersPresent = 0;
    SetDate(UtcTime(2023, 1, 1));  // the Date method reads slot 0
  }
  void TearDown() override { FreeEntryList(); }
  const std::vector<PmMessageBoxCall>& boxes() const { return recorder.calls(); }

  // Overrides the clock just while RefreshCurrentDate takes the date from it. That date stays in
  // force for the LoadDay calls that follow, so a test sets it before loading.
  static void SetDate(time_t when) {
    PmSeamSetClock([when] { return when; });
    RefreshCurrentDate();
    PmSeamSetClock(nullptr);
  }
  // Writes to the program's own profile, not to the user profile. A null face or size leaves that
  // key out, and the profile is closed again before the test loads the day.
  static void WriteFontKeys(const std::string& fileName, const char* face, const SHORT* size) {
    HINI profile = PrfOpenProfile(hab, ProfileFileName);
    if (face) PrfWriteProfileString(profile, ProfileAppName, (fileName + "_fontname").c_str(), face);
    if (size) PrfWriteProfileData(profile, ProfileAppName, (fileName + "_fontsize").c_str(), size, sizeof *size);
    PrfCloseProfile(profile);
  }
  // The counter of the incremental method is kept in the user profile as the raw bytes of a SHORT;
  // StoredIncrementNum reads it back the same way.
  static void StoreIncrementNum(SHORT value) {
    PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &value, sizeof value);
  }
  static int StoredIncrementNum() {
    SHORT value = -1000;
    ULONG size = sizeof value;
    PrfQueryProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &value, &size);
    return value;
  }

  CoreTestDirectory directory;
  MessageBoxRecorder recorder;
};

TEST_F(LoadDayTest, NoPackageFileShowsOneMessageAndChangesNothingElse) {
  struct Row {
    const char* name;
    bool disabledPackage;
    bool oldTextFile;
  };
  const Row rows[] = {
      {"emptyDirectory", false, false},
      {"onlyADisabledPackage", true, false},
      {"oldTextFileKept", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh folder and fresh profiles for the row; it becomes the current directory, so files of
    // the row before are out of sight. Settings is reset for the same reason, as the row changes
    // SaveFile and the method.
    CoreTestDirectory scratch;
    Settings = InitialSettings;
    // One successful load comes first, so that the list holds an entry. Without it, the null
    // EntryList checked below would not show that a load without packages frees the old list.
    WritePackage("OLD.QDP", NamedPackage("Old", '~'));
    LoadDay();
    ASSERT_EQ(EntryFileNames(), std::vector<std::string>{"OLD.QDP"});
    std::filesystem::remove("OLD.QDP");
    if (row.disabledPackage) WritePackage("OFFLINE.OFF", NamedPackage("Off", '~'));
    if (row.oldTextFile) pw::WriteFile(DayTextFileName, "kept\r\n");
    Settings.QuoteMethod = QuoteMethodIncremental;
    Settings.SaveFile = 1;
    // Had the load chosen a day, DayIndex would become 42 and the stored counter 43. That they
    // stay at 17 and 42 shows that no day is chosen when no package is found.
    StoreIncrementNum(42);
    DayIndex = 17;
    ShowAnswers = 1;
    AnswersPresent = 1;
    size_t boxesBefore = boxes().size();

    LoadDay();

    ASSERT_EQ(boxes().size(), boxesBefore + 1);
    const PmMessageBoxCall& box = boxes().back();
    EXPECT_EQ(box.parent, HWND_DESKTOP);
    EXPECT_EQ(box.owner, HWND_DESKTOP);
    EXPECT_EQ(box.text, "No package files were found in the current directory.");
    EXPECT_EQ(box.caption, "Uh oh...");
    EXPECT_EQ(box.id, 0u);
    EXPECT_EQ(box.style, ULONG(MB_OK | MB_INFORMATION));
    EXPECT_EQ(EntryList, nullptr);
    EXPECT_EQ(DayIndex, 17);
    EXPECT_EQ(StoredIncrementNum(), 42);
    EXPECT_EQ(ShowAnswers, 0);
    EXPECT_EQ(AnswersPresent, 0);
    if (row.oldTextFile) {
      EXPECT_EQ(ReadFileBytes(DayTextFileName), "kept\r\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(DayTextFileName));
    }
  }
}

TEST_F(LoadDayTest, ReadingPlanInTheMiddleIsLeftOutUnderIncremental) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Through the Bible", '~'));
  WritePackage("C.QDP", NamedPackage("Gamma", '-'));
  Settings.QuoteMethod = QuoteMethodIncremental;
  // Counter 5 gives DayIndex 5 and is stored back as 6. B.QDP is built like A.QDP except for its
  // title, which makes it a reading plan, so no entry stands between A and C.
  StoreIncrementNum(5);
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].FileName, "A.QDP");
  EXPECT_EQ(entries[0].Title, "Alpha");
  EXPECT_EQ(entries[0].Text, "Alpha day 5 ");
  EXPECT_EQ(entries[0].Reference, "Ref 5");
  EXPECT_EQ(entries[1].FileName, "C.QDP");
  EXPECT_EQ(entries[1].Reference, "- Ref 5");
  EXPECT_EQ(DayIndex, 5);
  EXPECT_EQ(StoredIncrementNum(), 6);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(LoadDayTest, ReadingPlanIsShownUnderTheDateMethod) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Through the Bible", '~'));
  // 1 March is slot 59, with 31 + 28 days before it. The plan starts at slot 60, so the day is one
  // short of its start: 59 - 60 = -1, which wraps by 365 to 364, the last day of the plan.
  SetDate(UtcTime(2023, 3, 1));
  Settings.QuoteMethod = QuoteMethodDate;
  Settings.PlanOffset = 60;
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Text, "Alpha day 59 ");
  EXPECT_EQ(entries[1].Text, "Through the Bible day 364 ");
}

// A plan started on 1 December (slot 334) beside a verse package with its
// own 29 February reading (its last slot) and one whose last slot is empty.
// 29 February shows the verse package's own reading, 28 February's reading
// for the other, and the plan's 28 February day again; every other day keeps
// its slot, in leap and common years alike.
TEST_F(LoadDayTest, TwentyNinthOfFebruaryReadsTheLeapReadingOrTwentyEighthOfFebruary) {
  // The three names sort as EMPTY366, PLAN, VERSE, and the entries are checked in that order
  // below, not in the order of the row's fields.
  WritePackage("EMPTY366.QDP", [] {
    pw::Package package = NamedPackage("Empty", '-');
    package.Slots[LeapDaySlot] = {};
    return package;
  }());
  WritePackage("PLAN.QDP", NamedPackage("Through the Bible", '~'));
  WritePackage("VERSE.QDP", NamedPackage("Verse", '-'));
  struct Row {
    const char* name;
    int year, month, day;
    SHORT offset;
    const char* verse;
    const char* empty;
    const char* plan;
  };
  // The plan's day is the slot less 334, plus 365 when negative: 28 February gives 58 - 334 + 365
  // = 89 and 22 December 355 - 334 = 21. 29 February takes no number in this count, so 1 March is
  // slot 59 in 2028 as in 1900. A step back from 29 February gives 58, a step forward 59.
  const Row rows[] = {
      {"feb28Of2028", 2028, 2, 28, 0, "Verse day 58 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"feb29Of2028", 2028, 2, 29, 0, "Verse day 365 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"mar1Of2028", 2028, 3, 1, 0, "Verse day 59 ", "Empty day 59 ", "Through the Bible day 90 "},
      {"feb29Of2028StepBack", 2028, 2, 29, -1, "Verse day 58 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"feb29Of2028TwoBack", 2028, 2, 29, -2, "Verse day 57 ", "Empty day 57 ", "Through the Bible day 88 "},
      {"feb29Of2028StepForward", 2028, 2, 29, 1, "Verse day 59 ", "Empty day 59 ", "Through the Bible day 90 "},
      {"dec22Of2028", 2028, 12, 22, 0, "Verse day 355 ", "Empty day 355 ", "Through the Bible day 21 "},
      {"feb29Of2000", 2000, 2, 29, 0, "Verse day 365 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"mar1Of2000", 2000, 3, 1, 0, "Verse day 59 ", "Empty day 59 ", "Through the Bible day 90 "},
      {"feb28Of1900", 1900, 2, 28, 0, "Verse day 58 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"mar1Of1900", 1900, 3, 1, 0, "Verse day 59 ", "Empty day 59 ", "Through the Bible day 90 "},
      {"feb28Of2100", 2100, 2, 28, 0, "Verse day 58 ", "Empty day 58 ", "Through the Bible day 89 "},
      {"mar1Of2100", 2100, 3, 1, 0, "Verse day 59 ", "Empty day 59 ", "Through the Bible day 90 "},
  };
  Settings.QuoteMethod = QuoteMethodDate;
  Settings.PlanOffset = 334;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDate(UtcTime(row.year, row.month, row.day));
    // Each row sets the offset, 0 included, so that a step made by an earlier row does not shift
    // this one.
    DayOffset = row.offset;
    LoadDay();
    std::vector<EntrySummary> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Text, row.empty);
    EXPECT_EQ(entries[1].Text, row.plan);
    EXPECT_EQ(entries[2].Text, row.verse);
    // "Verse day " has 10 characters and one space ends the text, so the part taken is the number
    // alone: of the 14 characters of "Verse day 365 ", the 3 from position 10 are "365". The
    // reference must come from the same slot as the text.
    EXPECT_EQ(entries[2].Reference, "- Ref " + std::string(row.verse).substr(10, std::string(row.verse).size() - 11));
  }
}

// Without the Date method 29 February is a day like any other: the slot the
// method chooses is read, not the last one.
TEST_F(LoadDayTest, TwentyNinthOfFebruaryUnderIncrementalReadsTheCounter) {
  WritePackage("VERSE.QDP", NamedPackage("Verse", '-'));
  SetDate(UtcTime(2028, 2, 29));
  Settings.QuoteMethod = QuoteMethodIncremental;
  StoreIncrementNum(58);
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text, "Verse day 58 ");
}

TEST_F(LoadDayTest, EachEntryTakesItsFontFromTheProfile) {
  struct Row {
    const char* name;
    const char* storedFace;
    int storedSize;  // -1: none
    std::string face;
    SHORT size;
  };
  const std::string longFace(80, 'F');
  const Row rows[] = {
      {"noKeys", nullptr, -1, "WarpSans", 18},
      {"sizeOnly", nullptr, 12, "WarpSans", 12},
      {"faceOnly", "Courier", -1, "Courier", 18},
      {"both", "Times New Roman", 24, "Times New Roman", 24},
      {"longFaceCutTo61", longFace.c_str(), 9, std::string(61, 'F'), 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CoreTestDirectory scratch;
    WritePackage("PSALMS.QDP", NamedPackage("Psalms", '~'));
    SHORT size = static_cast<SHORT>(row.storedSize);
    WriteFontKeys("PSALMS.QDP", row.storedFace, row.storedSize >= 0 ? &size : nullptr);
    LoadDay();
    std::vector<EntrySummary> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].FaceName, row.face);
    EXPECT_EQ(entries[0].FontSize, row.size);
  }
}

TEST_F(LoadDayTest, FontKeysOfOnePackageDoNotReachAnother) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Beta", '~'));
  SHORT size = 30;
  WriteFontKeys("B.QDP", "Courier", &size);
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].FaceName, "WarpSans");
  EXPECT_EQ(entries[0].FontSize, 18);
  EXPECT_EQ(entries[1].FaceName, "Courier");
  EXPECT_EQ(entries[1].FontSize, 30);
}

TEST_F(LoadDayTest, LongFileNameIsCutButKeysUseTheWholeName) {
  const std::string longName = "AVERYLONGPACKAGENAME.QDP";
  WritePackage(longName, NamedPackage("Long", '~'));
  SHORT size = 30;
  SHORT cutSize = 50;
  WriteFontKeys(longName, "Courier", &size);
  // A second pair of keys under the name as cut to 12 characters. Were the keys made from the
  // entry's FileName, the entry would show Wrong and 50.
  WriteFontKeys("AVERYLONGPAC", "Wrong", &cutSize);
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].FileName, "AVERYLONGPAC");
  EXPECT_EQ(entries[0].FaceName, "Courier");
  EXPECT_EQ(entries[0].FontSize, 30);
}

// file name + "_fontname" must fit a 255-character key; a longer name gets
// the defaults and still loads.
TEST_F(LoadDayTest, NameTooLongForAKeyGetsTheDefaultFont) {
  // The name has 251 characters; with the 9 of "_fontname" a key would need 260. The entry still
  // appears, with its file name cut to 12.
  const std::string name = std::string(247, 'N') + ".QDP";
  WritePackage(name, NamedPackage("Long", '~'));
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].FileName, std::string(12, 'N'));
  EXPECT_EQ(entries[0].FaceName, "WarpSans");
  EXPECT_EQ(entries[0].FontSize, 18);
}

// A key holds at most 255 characters: a name of 246 characters still makes
// both keys, one of 247 makes neither.
TEST_F(LoadDayTest, FontKeysFitUpTo255Characters) {
  struct Row {
    const char* name;
    size_t nameLength;
    bool formed;
  };
  // Both suffixes have 9 characters, so 246 + 9 = 255 just fits and 247 + 9 = 256 does not; the
  // two keys are formed or refused together.
  const Row rows[] = {
      {"short", 10, true}, {"longestThatFits", 246, true}, {"oneTooLong", 247, false}, {"far", 300, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name(row.nameLength, 'N');
    char key[ProfileKeySize];
    for (const char* suffix : {FontNameSuffix, FontSizeSuffix}) {
      ASSERT_EQ(FormFontKey(key, name.c_str(), suffix), row.formed) << suffix;
      if (row.formed) {
        EXPECT_EQ(std::string(key), name + suffix);
      }
    }
  }
}

// The font keys come from QUILLDAY.INI only: a QUILLDAY.INI that cannot be
// read gives the defaults, never a value from the user profile.
TEST_F(LoadDayTest, UnreadableProgramProfileGivesDefaultFonts) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  // A directory in the profile's place cannot be read as a file, even by root. The size 44 stored
  // in the user profile would show up in the entry if the lookup went on there.
  std::filesystem::create_directory(ProfileFileName);
  SHORT size = 44;
  PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, "A.QDP_fontsize", &size, sizeof size);
  LoadDay();
  std::vector<EntrySummary> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].FontSize, 18);
  EXPECT_EQ(entries[0].FaceName, "WarpSans");
}

TEST_F(LoadDayTest, TextFileHoldsTwoCrLfLinesPerReading) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Beta", 0));
  pw::Package empty = NamedPackage("Empty", '~');
  // An empty slot 3 means no reading for that day: the package gets no entry and no lines, while
  // its neighbours in the folder do.
  empty.Slots[3] = {};
  WritePackage("C.QDP", empty);
  WritePackage("D.QDP", NamedPackage("Delta", '-'));
  pw::WriteFile(DayTextFileName, std::string(5000, 'o'));  // emptied first
  Settings.QuoteMethod = QuoteMethodIncremental;
  Settings.SaveFile = 1;
  StoreIncrementNum(3);
  LoadDay();
  // The two spaces before a reference are the one that ends the text and one put between text and
  // reference. Beta has no reference and so no space after its text.
  EXPECT_EQ(ReadFileBytes(DayTextFileName),
            "Alpha\r\nAlpha day 3  Ref 3\r\n"
            "Beta\r\nBeta day 3\r\n"
            "Delta\r\nDelta day 3  - Ref 3\r\n");
  EXPECT_EQ(EntryFileNames(), (std::vector<std::string>{"A.QDP", "B.QDP", "D.QDP"}));
}

TEST_F(LoadDayTest, TextFileKeepsTheLastSavedDayWhileSaveFileIsOff) {
  WritePackage("A.QDP", NamedPackage("Alpha", 0));
  Settings.QuoteMethod = QuoteMethodIncremental;
  Settings.SaveFile = 1;
  LoadDay();
  Settings.SaveFile = 0;
  LoadDay();
  EXPECT_EQ(DayIndex, 1);
  EXPECT_EQ(ReadFileBytes(DayTextFileName), "Alpha\r\nAlpha day 0\r\n");
}

TEST_F(LoadDayTest, UnwritableTextFileDoesNotStopTheLoad) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  std::filesystem::create_directory(DayTextFileName);
  Settings.SaveFile = 1;
  LoadDay();
  EXPECT_EQ(EntryFileNames(), std::vector<std::string>{"A.QDP"});
  EXPECT_TRUE(boxes().empty());
}

// QUILLDAY.TXT is written beside itself and renamed over the old one: a
// link in its place is replaced by the file, and what it pointed to stays.
TEST_F(LoadDayTest, TextFileReplacesALinkAndLeavesWhatItPointedTo) {
  ScopedTempDir outside;
  const std::string target = outside.path() + "/SECRET";
  pw::WriteFile(target, "precious");
  // The test goes back to its own folder after the second one is made, since the package, the link
  // and the text file below have relative names.
  ASSERT_EQ(chdir(directory.path().c_str()), 0);
  WritePackage("A.QDP", NamedPackage("Alpha", 0));
  ASSERT_EQ(symlink(target.c_str(), DayTextFileName), 0);
  Settings.SaveFile = 1;
  LoadDay();
  struct stat info;
  // lstat looks at the name itself; stat would follow a link left in place and report its target,
  // which is a regular file too.
  ASSERT_EQ(lstat(DayTextFileName, &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(ReadFileBytes(DayTextFileName), "Alpha\r\nAlpha day 0\r\n");
  EXPECT_EQ(ReadFileBytes(target), "precious");
}

// What a failed write of the text file leaves: the old file whole, no
// temporary file, and the day loaded all the same.
void ExpectOldTextFileKept(const std::string& folder) {
  EXPECT_EQ(ReadFileBytes(folder + "/" + DayTextFileName), "old day\r\n");
  for (const std::string& name : FolderNames(folder)) EXPECT_NE(name[0], '.') << name;
  EXPECT_EQ(EntryFileNames(), std::vector<std::string>{"A.QDP"});
}

TEST_F(LoadDayTest, TextFileThatCannotBeWrittenWholeKeepsTheOldOne) {
  WritePackage("A.QDP", NamedPackage("Alpha", 0));
  pw::WriteFile(DayTextFileName, "old day\r\n");
  Settings.SaveFile = 1;
  // The write failure is on just around LoadDay, so that it touches neither the files set up
  // before nor the tests that come later.
  PmSeamFailCall(PmSeamCall::FileWrite, true);
  LoadDay();
  PmSeamFailCall(PmSeamCall::FileWrite, false);
  ExpectOldTextFileKept(".");
}

// The same on a real full disk and in a folder that refuses writes (a
// read-only file system, which stops root too).
TEST_F(LoadDayTest, TextFileOnAFullDiskOrInAReadOnlyFolderKeepsTheOldOne) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
    SmallFileSystem disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    ASSERT_EQ(chdir(disk.path().c_str()), 0);
    WritePackage("A.QDP", NamedPackage("Alpha", 0));
    pw::WriteFile(DayTextFileName, "old day\r\n");
    if (readOnly) {
      disk.MakeReadOnly();
    } else {
      disk.Fill();
    }
    Settings.SaveFile = 1;
    LoadDay();
    ExpectOldTextFileKept(disk.path());
    // Leaves the disk before it goes out of scope: a file system that holds a process's current
    // directory is busy, and a plain unmount of it fails.
    ASSERT_EQ(chdir(directory.path().c_str()), 0);
  }
}

// A text file the user may not change is left alone, like a profile.
TEST_F(LoadDayTest, AnotherUsersTextFileIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  WritePackage("A.QDP", NamedPackage("Alpha", 0));
  pw::WriteFile(DayTextFileName, "old day\r\n");
  ASSERT_EQ(chown(DayTextFileName, 65534, 65534), 0);
  // The test runs as root here, whom file permissions do not stop. So it is LoadDay itself that
  // has to notice the other owner and leave the file.
  Settings.SaveFile = 1;
  LoadDay();
  ExpectOldTextFileKept(".");
  struct stat info;
  ASSERT_EQ(stat(DayTextFileName, &info), 0);
  // A file written anew and renamed into place would belong to root.
  EXPECT_EQ(info.st_uid, 65534u);
}

TEST_F(LoadDayTest, EveryLoadClearsTheAnswerFlags) {
  pw::Package quiz = NamedPackage("Quiz", '\\');
  WritePackage("QUIZ.QDP", quiz);
  // ShowAnswers is set before both loads to see it cleared. AnswersPresent becomes 1 through the
  // backslash marker of the quiz; the second load, with the quiz renamed away, has to bring it
  // back to 0.
  ShowAnswers = 1;
  LoadDay();
  EXPECT_EQ(ShowAnswers, 0);
  EXPECT_EQ(AnswersPresent, 1);
  EXPECT_EQ(Entries()[0].Reference, "Ref 0");

  std::filesystem::rename("QUIZ.QDP", "QUIZ.OFF");
  WritePackage("PLAIN.QDP", NamedPackage("Plain", '~'));
  ShowAnswers = 1;
  LoadDay();
  EXPECT_EQ(ShowAnswers, 0);
  EXPECT_EQ(AnswersPresent, 0);
}

TEST_F(LoadDayTest, DamagedAndDisabledPackagesContributeNothing) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  pw::Package badFormat = NamedPackage("Bad", '~');
  badFormat.Format = 99;
  WritePackage("B.QDP", badFormat);
  pw::WriteFile("C.QDP", "");
  std::filesystem::create_directory("D.QDP");
  // The cut falls inside the day table, whose 367 offsets of 4 bytes take 1468, so the header is
  // not whole and the package gives nothing.
  pw::WriteFile("E.QDP", pw::Build(NamedPackage("Cut", '~')).substr(0, 700));
  WritePackage("F.OFF", NamedPackage("Disabled", '~'));
  WritePackage("G.QDP", NamedPackage("Gamma", '~'));
  Settings.SaveFile = 1;
  LoadDay();
  EXPECT_EQ(EntryFileNames(), (std::vector<std::string>{"A.QDP", "G.QDP"}));
  EXPECT_EQ(ReadFileBytes(DayTextFileName), "Alpha\r\nAlpha day 0  Ref 0\r\nGamma\r\nGamma day 0  Ref 0\r\n");
  EXPECT_TRUE(boxes().empty());
}

// Only plain files are packages: a hidden package and a fifo are passed
// over, a link to a package is read like the package itself.
TEST_F(LoadDayTest, HiddenAndSpecialFilesAreNotPackagesButLinksAre) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage(".HIDDEN.QDP", NamedPackage("Hidden", '~'));
  // The link's entry carries the link's own name, not that of the package it points to. The
  // dangling link is passed over without a message.
  ASSERT_EQ(symlink("A.QDP", "LINK.QDP"), 0);
  ASSERT_EQ(symlink("NOWHERE.QDP", "DANGLING.QDP"), 0);
  ASSERT_EQ(mkfifo("PIPE.QDP", 0644), 0);
  LoadDay();
  EXPECT_EQ(EntryFileNames(), (std::vector<std::string>{"A.QDP", "LINK.QDP"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(LoadDayTest, ReloadReplacesTheList) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Beta", '~'));
  LoadDay();
  ASSERT_EQ(Entries().size(), 2u);
  std::filesystem::remove("A.QDP");
  LoadDay();
  EXPECT_EQ(EntryFileNames(), std::vector<std::string>{"B.QDP"});
  FreeEntryList();
  EXPECT_EQ(EntryList, nullptr);
  FreeEntryList();  // an empty list stays empty
  EXPECT_EQ(EntryList, nullptr);
}

// The package tool's road: the caller chooses the day, the lines go to its
// stream with plain LF ends, no text file and no profile is written.
TEST_F(LoadDayTest, FoundPackagesCanBeReadIntoAnyStream) {
  WritePackage("A.QDP", NamedPackage("Alpha", '~'));
  WritePackage("B.QDP", NamedPackage("Beta", 0));
  Settings.QuoteMethod = QuoteMethodIncremental;
  Settings.SaveFile = 1;
  StoreIncrementNum(9);
  // The incremental method, a counter of 9 and SaveFile are set to show that ReadFoundPackages
  // acts on none of them: it reads slot 200 as chosen here, and leaves the counter and the text
  // file alone.
  DayIndex = 200;
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  PackageSearch search;
  ASSERT_TRUE(StartPackageSearch(&search));
  ReadFoundPackages(&search, out);
  // open_memstream brings buffer and size up to date when the stream is flushed or closed, so it
  // is closed before they are read. The buffer is the caller's to free.
  fclose(out);
  std::string lines(buffer, size);
  free(buffer);
  EXPECT_EQ(lines, "Alpha\nAlpha day 200  Ref 200\nBeta\nBeta day 200\n");
  EXPECT_EQ(EntryFileNames(), (std::vector<std::string>{"A.QDP", "B.QDP"}));
  EXPECT_EQ(StoredIncrementNum(), 9);
  EXPECT_FALSE(std::filesystem::exists(DayTextFileName));
  EXPECT_FALSE(std::filesystem::exists(ProfileFileName));
}

TEST_F(LoadDayTest, SearchOfAnEmptyDirectoryFindsNothingSilently) {
  PackageSearch search;
  // The search reports an empty folder by its result alone; the message box seen in the first test
  // belongs to LoadDay.
  EXPECT_FALSE(StartPackageSearch(&search));
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
