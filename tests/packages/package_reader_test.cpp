// SPDX-License-Identifier: GPL-2.0-or-later
// The two package readers: slot choice, titles, markers, control bytes, the
// text-file lines, the description, and packages that break the limits.
#include "packages/package_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/read_package.h"
#include "packages/settings_record.h"
#include "support/package_writer.h"

namespace {

namespace pw = package_writer;

// Builds package files, reads them back and compares the result with what each slot, marker or
// title should give. A test usually starts from NumberedPackage, changes the fields it is about,
// stores the package with Write and reads it with ReadDay or ReadPackageDescription. The file name
// is an argument, but the day and the quote method reach the reader through the globals DayIndex
// and Settings, and AnswersPresent comes back the same way. Those globals outlive a fixture
// object, so SetUp resets them before each test, and tables that change them set them again for
// each row.
class PackageReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = InitialSettings;
    DayIndex = 0;
    AnswersPresent = 0;
  }

  void Write(const std::string& name, const pw::Package& package) { pw::WriteFile(name, pw::Build(package)); }

  // As a member it is constructed before SetUp runs and destroyed after the test body, so it
  // covers every write and read of a test.
  CoreTestDirectory directory;
};

// A package whose slot k has the record "Day k" and titles T0..T(n-1).
pw::Package NumberedPackage(int titles, char marker = 0) {
  pw::Package package;
  package.Titles.clear();
  for (int i = 0; i < titles; ++i) package.Titles.push_back({"T" + std::to_string(i)});
  package.Marker = marker;
  // Each text names its own slot, so a reading taken from the wrong slot shows in the comparison.
  for (int slot = 0; slot < pw::SlotCount; ++slot) package.Slots[slot] = {"Day " + std::to_string(slot)};
  return package;
}

TEST_F(PackageReaderTest, FormatByteDecidesWhetherThePackageIsRead) {
  struct Row {
    const char* name;
    int format;
    bool read;
  };
  // Formats from 0 to 32 ending in 0, 1 or 2 are read. 202 ends in 2 as well, but lies above the
  // range and is refused.
  const Row rows[] = {
      {"zero", 0, true},       {"one", 1, true},           {"two", 2, true},        {"ten", 10, true},
      {"twelve", 12, true},    {"twentyOne", 21, true},    {"twentyTwo", 22, true}, {"thirty", 30, true},
      {"thirtyTwo", 32, true}, {"three", 3, false},        {"nine", 9, false},      {"thirteen", 13, false},
      {"nineteen", 19, false}, {"thirtyThree", 33, false}, {"forty", 40, false},    {"twoHundredTwo", 202, false},
      {"max", 255, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The nonzero marker lets the Marker check below tell a package that was read from one that
    // was refused.
    pw::Package package = NumberedPackage(1, '~');
    package.Format = static_cast<uint8_t>(row.format);
    Write("P.QDP", package);
    Reading reading = ReadDay("P.QDP");
    EXPECT_EQ(reading.Present(), row.read);
    EXPECT_EQ(reading.Marker, row.read ? '~' : 0);
    EXPECT_EQ(reading.Title, row.read ? "T0" : "");
    // The space after "Day 0" is written because the package has a marker, although this slot
    // holds no reference. A refused package writes nothing, not even its title.
    EXPECT_EQ(reading.Lines, row.read ? "T0\nDay 0 \n" : "");
  }
}

TEST_F(PackageReaderTest, TitleTurnsWithTheSlot) {
  struct Row {
    const char* name;
    int titles;
    SHORT day;
    const char* title;
  };
  // The title number is the slot modulo the number of titles: 100 % 7 = 2, 365 % 7 = 1 and 5 % 3 =
  // 2. Day 365 is a slot of its own in an ordinary package.
  const Row rows[] = {
      {"sevenTitlesDay100", 7, 100, "T2"},
      {"sevenTitlesDay365", 7, 365, "T1"},
      {"oneTitle", 1, 200, "T0"},
      {"threeTitlesDay5", 3, 5, "T2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write("P.QDP", NumberedPackage(row.titles));
    DayIndex = row.day;
    Reading reading = ReadDay("P.QDP");
    EXPECT_EQ(reading.Text(), "Day " + std::to_string(row.day));
    EXPECT_EQ(reading.Title, row.title);
  }
}

TEST_F(PackageReaderTest, ReadingPlanFollowsThePlanOffsetUnderTheDateMethodOnly) {
  struct Row {
    const char* name;
    LONG method;
    SHORT day;
    SHORT planOffset;
    int slot;  // -1: no reading
  };
  // The expected slots agree with (day - planOffset + 365) % 365. Day 10 with offset 20 gives 355,
  // and day 365 with offset 0 wraps to 0, so a plan runs over slots 0 to 364 and leaves slot 365
  // out.
  const Row rows[] = {
      {"dateBeforeStart", QuoteMethodDate, 10, 20, 355},
      {"dateOnStartDay", QuoteMethodDate, 20, 20, 0},
      {"dateAfterStart", QuoteMethodDate, 30, 20, 10},
      {"dateSlot365WrapsTo0", QuoteMethodDate, 365, 0, 0},
      {"dateOffset365", QuoteMethodDate, 0, 365, 0},
      {"dateDay364", QuoteMethodDate, 364, 0, 364},
      {"unset", QuoteMethodUnset, 10, 20, -1},
      {"random", QuoteMethodRandom, 10, 20, -1},
      {"incremental", QuoteMethodIncremental, 10, 20, -1},
  };
  pw::Package plan = NumberedPackage(2);
  // Only the first title decides that this is a plan. The second stays "T1", so the title check
  // can tell odd slots from even ones.
  plan.Titles[0].Text = "Through the Bible in a Year";
  Write("PLAN.QDP", plan);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Settings.QuoteMethod = row.method;
    Settings.PlanOffset = row.planOffset;
    DayIndex = row.day;
    Reading reading = ReadDay("PLAN.QDP");
    if (row.slot < 0) {
      EXPECT_FALSE(reading.Present());
      EXPECT_EQ(reading.Lines, "");
      continue;
    }
    EXPECT_EQ(reading.Text(), "Day " + std::to_string(row.slot));
    // The title turns with the shifted slot, not with the day: day 10 at offset 20 reads slot 355,
    // and 355 % 2 = 1 gives "T1", where the day itself would give title 0.
    EXPECT_EQ(reading.Title, plan.Titles[row.slot % 2].Text);
  }
}

TEST_F(PackageReaderTest, OnlyAnExactPlanTitleMakesAReadingPlan) {
  struct Row {
    const char* name;
    const char* firstTitle;
    bool plan;
  };
  const Row rows[] = {
      {"exact", "Through the Bible", true},          {"longer", "Through the Bible in a Year", true},
      {"lowerCaseB", "Through the bible", false},    {"shorter", "Through the Bibl", false},
      {"leadingSpace", " Through the Bible", false},
  };
  Settings.QuoteMethod = QuoteMethodIncremental;  // plans give no reading here
  DayIndex = 7;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1);
    package.Titles[0].Text = row.firstTitle;
    Write("P.QDP", package);
    // Under the incremental method an ordinary package still gives a reading and a plan gives
    // none, so a missing reading is the sign that the title was taken for a plan's.
    EXPECT_EQ(ReadDay("P.QDP").Present(), !row.plan);
  }
}

TEST_F(PackageReaderTest, MarkerTakesTheReferenceOffTheEnd) {
  struct Row {
    const char* name;
    char marker;
    std::vector<std::string> records;
    std::vector<std::string> pieces;
    const char* reference;
    bool answers;
  };
  // The pieces column is the text left after the reference is taken off. In the first row the
  // marker stands at offset 21 of the first record: that piece is cut there, the second record
  // goes wholly into the reference, and one piece remains. A marker further back than the last two
  // pieces stays in the text, as in the row with three records.
  const Row rows[] = {
      {"dashAcrossTwoPieces",
       '-',
       {"Blessed are the poor -Mat", "t 5:3"},
       {"Blessed are the poor "},
       "- Matt 5:3",
       false},
      {"dashInOnePiece", '-', {"The Lord is my shepherd -Ps 23:1"}, {"The Lord is my shepherd "}, "- Ps 23:1", false},
      {"tildeTwiceTakesTheLast", '~', {"a ~b c ~Gen 1:1"}, {"a ~b c "}, "Gen 1:1", false},
      {"tildeInLastOfThree", '~', {"one ", "two ", "three ~Jn 1:1"}, {"one ", "two ", "three "}, "Jn 1:1", false},
      {"backslashAnswer", '\\', {"Who built the ark? \\Noah"}, {"Who built the ark? "}, "Noah", true},
      {"backslashWithoutAnswer", '\\', {"No answer today"}, {"No answer today"}, "", true},
      {"otherMarkerDropped", '#', {"Text #Ps 1:1"}, {"Text "}, "Ps 1:1", false},
      {"highMarker", '\xAE', {"Text \xAERom 8:28"}, {"Text "}, "Rom 8:28", false},
      {"noMarker", 0, {"Text ~not a reference"}, {"Text ~not a reference"}, "", false},
      {"markerInNeitherLastPiece", '~', {"a ~b", "cc", "dd"}, {"a ~b", "cc", "dd"}, "", false},
      {"markerAbsentOnePiece", '~', {"Only text"}, {"Only text"}, "", false},
      {"earlierMarkerStaysInText", '~', {"x ~y ", "z ~Ref"}, {"x ~y ", "z "}, "Ref", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1, row.marker);
    package.Slots[0] = row.records;
    Write("P.QDP", package);
    // Backslash rows set the flag and the rows after them expect it clear, so it must be reset
    // before each reading.
    AnswersPresent = 0;
    Reading reading = ReadDay("P.QDP");
    EXPECT_EQ(reading.Pieces, row.pieces);
    EXPECT_EQ(reading.Reference, row.reference);
    // The package's marker sets the flag, not an answer found on that day: the row without an
    // answer expects it set too.
    EXPECT_EQ(AnswersPresent != 0, row.answers);
  }
}

// The Reference field holds 255 characters after the marker rules, for
// every marker: behind '~', '\\' or any other marker a reference of 255
// characters is whole, behind the dash one of 253 ("- " takes two). Longer
// ones are cut to 255. The reference stands in the last record or across
// the last two.
TEST_F(PackageReaderTest, ReferencesKeep255CharactersAfterTheMarkerRules) {
  struct Row {
    const char* name;
    char marker;
    size_t stored;  // characters after the marker in the file
    size_t kept;    // characters of them in the Reference
  };
  const Row rows[] = {
      {"tilde254", '~', 254, 254},       {"tilde255", '~', 255, 255},       {"tilde256", '~', 256, 255},
      {"backslash254", '\\', 254, 254},  {"backslash255", '\\', 255, 255},  {"backslash256", '\\', 256, 255},
      {"otherMarker255", '#', 255, 255}, {"otherMarker300", '#', 300, 255}, {"dash252", '-', 252, 252},
      {"dash253", '-', 253, 253},        {"dash254", '-', 254, 253},
  };
  for (const Row& row : rows) {
    for (bool split : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (split ? " across two records" : " after the text"));
      std::string reference;
      // The running alphabet makes a dropped, repeated or shifted character visible, which a
      // single repeated letter would not.
      for (size_t i = 0; i < row.stored; ++i) reference += char('a' + i % 26);
      const std::string stored = std::string(1, row.marker) + reference;
      pw::Package package = NumberedPackage(1, row.marker);
      // The split leaves the marker and 99 characters in the next-to-last record. For 300 stored
      // characters that makes 301 bytes, as 100 and 201, so both records stay within the 255 bytes
      // a record can hold.
      if (split) {
        package.Slots[0] = {"text ", stored.substr(0, 100), stored.substr(100)};
      } else if (stored.size() <= 255) {
        package.Slots[0] = {"text ", stored};
      } else {
        continue;  // a record holds at most 255 bytes
      }
      Write("P.QDP", package);
      Reading reading = ReadDay("P.QDP");
      // The dash prefix counts against the field: "- " and 253 characters make 255, so the 254th
      // is lost.
      const std::string expected = (row.marker == '-' ? "- " : "") + reference.substr(0, row.kept);
      EXPECT_EQ(reading.Reference, expected);
      EXPECT_EQ(reading.Text(), "text ");
      // One of the two spaces belongs to the record "text " and the other is written between text
      // and reference.
      EXPECT_EQ(reading.Lines, "T0\ntext  " + expected + "\n");
    }
  }
}

// The tilde marker does not set the flag, so the 1 must survive from before the call. Code that
// wants to know about a single reading has to clear the flag first.
TEST_F(PackageReaderTest, AnswersPresentIsNeverCleared) {
  Write("P.QDP", NumberedPackage(1, '~'));
  AnswersPresent = 1;
  ReadDay("P.QDP");
  EXPECT_EQ(AnswersPresent, 1);
}

TEST_F(PackageReaderTest, ControlBytesAreRemovedAndHighBytesKept) {
  struct Row {
    const char* name;
    std::vector<std::string> records;
    const char* text;
    const char* reference;
  };
  // Removed bytes leave no space behind, so "one\r\ntwo" becomes "onetwo". The literal with \x1b
  // is split because the following "c" would be read as another hex digit, and the one with the
  // NUL needs its length of 6, or the string would end after "a". Bytes from 0x80 up are negative
  // where char is signed, so a plain signed comparison with the space character would wrongly drop
  // them.
  const Row rows[] = {
      {"crLfJoinsWords", {"one\r\ntwo ~Ref"}, "onetwo ", "Ref"},
      {"tabAndEscape",
       {"a\tb\x1b"
        "c ~R"},
       "abc ",
       "R"},
      {"nulDropped", {std::string("a\0b ~R", 6)}, "ab ", "R"},
      {"controlInsideReference", {"x ~Re\nf"}, "x ", "Ref"},
      {"highBytesStay", {"caf\x82 \xE9t\xE9 ~R"}, "caf\x82 \xE9t\xE9 ", "R"},
      {"controlInEveryPiece", {"a\r", "\nb ~R"}, "ab ", "R"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1, '~');
    package.Slots[0] = row.records;
    Write("P.QDP", package);
    Reading reading = ReadDay("P.QDP");
    EXPECT_EQ(reading.Text(), row.text);
    EXPECT_EQ(reading.Reference, row.reference);
  }
}

TEST_F(PackageReaderTest, LayoutCodesStayOnlyInAPackageWhoseLayoutByteIsOne) {
  struct Row {
    const char* name;
    uint8_t layoutByte;
    std::vector<std::string> records;
    std::string text;
    std::string reference;
    std::string lines;
  };
  // Five characters short of the 255 a reference can hold, which leaves room for codes to fall on
  // both sides of the cut in the last row.
  const std::string longest(250, 'x');
  // The literal is split after each \x1F because a hex escape would otherwise swallow the digit
  // that follows.
  const std::string coded =
      "Ruth 1 \x1DRuth 1\x1E \x1F"
      "1 Now \x1E\x1F"
      "2 And ~(day 1)";
  // Codes 0x1D, 0x1E and 0x1F survive only in the text pieces, and only with layout byte 1; the
  // reference and the text-file lines lose them in every row. The last row fixes the order of
  // steps: its raw reference is 250 + 9 + 2 = 261 characters, cut to 255 it keeps five codes, and
  // removing those leaves 250. Removing the codes first would leave 252 characters and let "yz"
  // through.
  const Row rows[] = {
      {"layout byte 1 keeps the codes",
       1,
       {coded},
       "Ruth 1 \x1DRuth 1\x1E \x1F"
       "1 Now \x1E\x1F"
       "2 And ",
       "(day 1)",
       "T0\nRuth 1 Ruth 1 1 Now 2 And  (day 1)\n"},
      {"layout byte 0 removes them",
       0,
       {coded},
       "Ruth 1 Ruth 1 1 Now 2 And ",
       "(day 1)",
       "T0\nRuth 1 Ruth 1 1 Now 2 And  (day 1)\n"},
      {"any other layout byte counts as 0",
       2,
       {coded},
       "Ruth 1 Ruth 1 1 Now 2 And ",
       "(day 1)",
       "T0\nRuth 1 Ruth 1 1 Now 2 And  (day 1)\n"},
      {"all bits set counts as 0",
       0xFF,
       {coded},
       "Ruth 1 Ruth 1 1 Now 2 And ",
       "(day 1)",
       "T0\nRuth 1 Ruth 1 1 Now 2 And  (day 1)\n"},
      {"other control bytes still go",
       1,
       {"a\r\n\x1E"
        "b\x1B\tc\x1C ~R"},
       "a\x1E"
       "bc ",
       "R",
       "T0\nabc  R\n"},
      {"codes in the reference go",
       1,
       {"a ~Ps \x1E"
        "23\x1D:1\x1F"},
       "a ",
       "Ps 23:1",
       "T0\na  Ps 23:1\n"},
      {"codes across pieces stay in each",
       1,
       {"a \x1D", "Ruth\x1E b ~R"},
       "a \x1DRuth\x1E b ",
       "R",
       "T0\na Ruth b  R\n"},
      {"a day of codes alone", 1, {"\x1E\x1D\x1F ~R"}, "\x1E\x1D\x1F ", "R", "T0\n  R\n"},
      {"a reference is cut to its limit before its codes go",
       1,
       {"a ~" + longest, std::string(9, '\x1E') + "yz"},
       "a ",
       longest,
       "T0\na  " + longest + "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1, '~');
    package.LayoutByte = row.layoutByte;
    package.Slots[0] = row.records;
    Write("P.QDP", package);
    const Reading reading = ReadDay("P.QDP");
    EXPECT_EQ(reading.Text(), row.text);
    EXPECT_EQ(reading.Reference, row.reference);
    EXPECT_EQ(reading.Lines, row.lines);
    // The flag follows the layout byte alone, so it is set even where the day's text holds no
    // codes.
    EXPECT_EQ(reading.LayoutCodes, row.layoutByte == 1);
  }
}

TEST_F(PackageReaderTest, EmptyFirstRecordGivesNoReadingAndNoLines) {
  pw::Package package = NumberedPackage(1, '~');
  package.Slots[0] = {"", "The second record has text ~Ref"};
  Write("P.QDP", package);
  Reading reading = ReadDay("P.QDP");
  // ReadDay copies the entry's first piece even when it is empty, so an absent reading is one
  // empty string rather than an empty list. The second record is not looked at, although it has
  // text and a reference.
  EXPECT_EQ(reading.Pieces, std::vector<std::string>{""});
  EXPECT_EQ(reading.Title, "");
  EXPECT_EQ(reading.Reference, "");
  EXPECT_EQ(reading.Lines, "");
}

TEST_F(PackageReaderTest, TextFileLinesFollowTheMarker) {
  struct Row {
    const char* name;
    char marker;
    std::vector<std::string> records;
    const char* lines;
  };
  // A nonzero marker puts a space after the text whether or not the marker is found, so "No
  // reference" ends in a space and "Plain text" with marker 0 does not. The dash row shows two
  // spaces, one from the record and one from this rule.
  const Row rows[] = {
      {"withReference", '~', {"Be still ", "and know ~Ps 46:10"}, "T0\nBe still and know  Ps 46:10\n"},
      {"dashReference", '-', {"Jesus wept -Jn 11:35"}, "T0\nJesus wept  - Jn 11:35\n"},
      {"markerZeroNoSpace", 0, {"Plain text"}, "T0\nPlain text\n"},
      {"markerNotFoundEndsInSpace", '~', {"No reference"}, "T0\nNo reference \n"},
      {"referenceOnlySlot", '~', {"~John 3:16"}, "T0\n John 3:16\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1, row.marker);
    package.Slots[0] = row.records;
    Write("P.QDP", package);
    EXPECT_EQ(ReadDay("P.QDP").Lines, row.lines);
  }
}

TEST_F(PackageReaderTest, ReferenceOnlySlotLeavesTheFirstPieceEmpty) {
  pw::Package package = NumberedPackage(1, '~');
  package.Slots[0] = {"~John 3:16"};
  Write("P.QDP", package);
  Reading reading = ReadDay("P.QDP");
  // The pieces look just like those of an empty slot, and Present() is false here too. The
  // reference is what tells the two cases apart.
  EXPECT_EQ(reading.Pieces, std::vector<std::string>{""});
  EXPECT_EQ(reading.Reference, "John 3:16");
}

TEST_F(PackageReaderTest, WithoutTextFileNothingIsWritten) {
  Write("P.QDP", NumberedPackage(1, '~'));
  PackageEntry entry{};
  // The reader is called directly because ReadDay always passes a stream, and the case here is a
  // null one.
  ReadPackageDay("P.QDP", &entry, nullptr);
  EXPECT_STREQ(entry.FirstPiece.Text, "Day 0");
  // The first piece is part of the entry on the stack, so only the pieces chained behind it are
  // freed.
  FreeTextPieces(entry.FirstPiece.Next);
}

// Slots of unlike lengths, so that records start and end on every side of
// the reader's buffer edges: each day still reads its own text, whole.
TEST_F(PackageReaderTest, EveryDayReadsItsOwnSlotWherePiecesMayLie) {
  struct Row {
    const char* name;
    int titles;
  };
  const Row rows[] = {{"oneTitle", 1}, {"sevenTitles", 7}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(row.titles, '~');
    for (int slot = 0; slot < pw::SlotCount; ++slot) {
      // 37 and 255 share no factor, so the lengths run through 0 to 254 before they repeat: slot 1
      // gets 37 and slot 7 gets 259 % 255 = 4. Slots 0 and 255 get an empty middle record, and the
      // reference behind it is still expected.
      const std::string filler(static_cast<size_t>(slot * 37 % 255), static_cast<char>('a' + slot % 26));
      package.Slots[slot] = {"Day " + std::to_string(slot) + " ", filler, "~Ref " + std::to_string(slot)};
    }
    Write("P.QDP", package);
    for (SHORT day = 0; day < pw::SlotCount; ++day) {
      DayIndex = day;
      Reading reading = ReadDay("P.QDP");
      // The same formula as in the building loop; the two must change together.
      const std::string filler(static_cast<size_t>(day * 37 % 255), static_cast<char>('a' + day % 26));
      // An assertion that ends the test keeps one misplaced slot from reporting a failure for
      // every later day.
      ASSERT_EQ(reading.Text(), "Day " + std::to_string(day) + " " + filler) << "day " << day;
      ASSERT_EQ(reading.Reference, "Ref " + std::to_string(day)) << "day " << day;
      ASSERT_EQ(reading.Title, "T" + std::to_string(day % row.titles)) << "day " << day;
    }
  }
}

TEST_F(PackageReaderTest, MissingFileGivesNoReading) {
  Reading reading = ReadDay("ABSENT.QDP");
  // A missing file looks to the caller like an empty slot: no text, and no title line written.
  EXPECT_FALSE(reading.Present());
  EXPECT_EQ(reading.Lines, "");
}

TEST_F(PackageReaderTest, DescriptionJoinsTheFirstTitleWhenBothFit) {
  struct Row {
    const char* name;
    std::string title;
    std::string description;
    std::string expected;
  };
  const std::string title40(40, 'T');
  // Title, ": " and description are joined up to 251 characters: 40 + 2 + 209 = 251 still fits,
  // while 210 makes 252 and drops the title entirely instead of shortening anything. A description
  // alone may fill 255. Unlike a day's text, it keeps its control bytes, and an empty one still
  // leaves the title with its ": ".
  const Row rows[] = {
      {"proverbs", "Proverbs", "A proverb a day.", "Proverbs: A proverb a day."},
      {"title40Description210", title40, std::string(210, 'd'), std::string(210, 'd')},
      {"title40Description209", title40, std::string(209, 'd'), title40 + ": " + std::string(209, 'd')},
      {"description255", "Short", std::string(255, 'd'), std::string(255, 'd')},
      {"controlBytesKept", "Notes", "Line one\r\nLine two", "Notes: Line one\r\nLine two"},
      {"emptyDescription", "Psalms", "", "Psalms: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::Package package = NumberedPackage(1);
    package.Titles[0].Text = row.title;
    package.Description = row.description;
    Write("P.QDP", package);
    // The expected value is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(ReadPackageDescription("P.QDP"), row.expected);
  }
}

TEST_F(PackageReaderTest, DescriptionIgnoresFormatPlanAndExtension) {
  // Format 99 alone is enough to refuse a day's reading, and so is a plan title under the random
  // method. The description must come through in spite of both.
  pw::Package package = NumberedPackage(1);
  package.Format = 99;
  package.Titles[0].Text = "Through the Bible";
  package.Description = "Whole Bible in a year";
  Write("PLAN.OFF", package);
  Settings.QuoteMethod = QuoteMethodRandom;
  EXPECT_FALSE(ReadDay("PLAN.OFF").Present());
  EXPECT_STREQ(ReadPackageDescription("PLAN.OFF"), "Through the Bible: Whole Bible in a year");
}

TEST_F(PackageReaderTest, DescriptionOfAMissingFileIsEmpty) {
  Write("P.QDP", NumberedPackage(1));
  // The result is dropped on purpose: after a successful call, a description left over from it
  // would show up in the check below.
  ReadPackageDescription("P.QDP");
  EXPECT_STREQ(ReadPackageDescription("ABSENT.QDP"), "");
}

}  // namespace
