// SPDX-License-Identifier: GPL-2.0-or-later
// The daily reminder: when a change of day is told, the notification's
// text, and the setting kept in QUILLDAY.INI.
#include "shell/reminder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "links/links_fixture.h"
#include "packages/entry_list.h"
#include "pm/prf.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/package_writer.h"
#include "support/program/program_fixture.h"

namespace {

// Checks when a reminder is due and what its text says, by calling ShouldRemind and ReminderBody
// directly. ReminderTest runs the whole program over package files, a profile and a clock, which
// have to be in place before StartProgram. ReminderLines skips the files: it builds the global
// EntryList in memory and sets PlanDay and the global ShowAnswers by hand. Both ways lead to
// ReminderBody, which turns the loaded readings into lines and is given the largest length the
// text may have.
TEST(ReminderDecision, OnlyWhileOnAndTheWindowCannotBeSeen) {
  struct Row {
    const char* name;
    USHORT on;
    bool minimized, covered;
    bool remind;
  };
  // Being minimized or being covered is enough by itself, but neither counts while the setting is
  // 0. The setting is a number, not a bool, so 7 has to work like 1.
  const Row rows[] = {
      {"visible", 1, false, false, false},      {"minimized", 1, true, false, true},
      {"covered", 1, false, true, true},        {"minimizedAndCovered", 1, true, true, true},
      {"offMinimized", 0, true, false, false},  {"offCovered", 0, false, true, false},
      {"anyNonZeroIsOn", 7, false, true, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShouldRemind(row.on, row.minimized, row.covered), row.remind) << row.name;
  }
}

class ReminderTest : public ProgramTest {
 protected:
  // Reads the setting from the profile file instead of the global DailyReminder, so a value that
  // was changed in memory but not written is noticed. The result is the raw stored bytes, to be
  // compared with ShortValue, and an empty string if the key is missing.
  static std::string StoredSetting() {
    const HINI ini = PrfOpenProfile(hab, ProfileFileName);
    std::string value(8, '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes stored, which the
    // resize below relies on.
    ULONG size = value.size();
    if (!PrfQueryProfileData(ini, ProfileAppName, "DailyReminder", value.data(), &size)) size = 0;
    PrfCloseProfile(ini);
    value.resize(size);
    return value;
  }
};

TEST_F(ReminderTest, OffByDefaultToggledAndStoredAtOnce) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  EXPECT_EQ(DailyReminder, 0);
  // InitMenu comes before each look at the check mark, so the mark is judged as an opening menu
  // would show it.
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdDailyReminder) & MIA_CHECKED, 0);
  Command(CmdDailyReminder);
  // Nothing between the command and this line saves the settings or ends the run, so a value kept
  // back until the exit would fail here.
  EXPECT_EQ(StoredSetting(), ShortValue(1));
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdDailyReminder) & MIA_CHECKED, MIA_CHECKED);
  Command(CmdDailyReminder);
  EXPECT_EQ(StoredSetting(), ShortValue(0));
}

TEST_F(ReminderTest, TheStoredSettingIsReadAtStart) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"DailyReminder", ShortValue(1)}});
  StartProgram();
  EXPECT_EQ(DailyReminder, 1);
}

TEST_F(ReminderTest, TheBodyNamesEachLoadedReadingByTitleAndReference) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteDayPackage("B.QDP", "Beta", 0);
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  SetClock(UtcTime(2023, 1, 3, 9, 0, 0));
  StartProgram();
  // January 3 is day 2 counted from 0, hence the 2 in both lines. Alpha has a marker and is named
  // by the reference behind it; Beta has marker 0, so its text stands in for the reference.
  EXPECT_EQ(ReminderBody(1000), "Alpha: Ref 2\nBeta: Beta day 2");
}

// A made plan loaded from its file: the references of its readings, not its
// text, and its day; a quiz loaded from its file keeps its answer hidden.
TEST_F(ReminderTest, MadePlanAndQuizAsTheReaderLoadsThem) {
  package_writer::Package plan;
  plan.Titles = {{"Through the Bible in a Year"}};
  // All slots hold the same reading, so the test gives the same result on whatever date it runs
  // and needs no SetClock.
  plan.Slots.assign(package_writer::SlotCount,
                    {"Genesis 1-3", " [Genesis 1-3] 1:1 In the beginning God created~(day 1 of 365)"});
  package_writer::WriteFile("PLAN.QDP", package_writer::Build(plan));
  package_writer::Package quiz;
  quiz.Titles = {{"Daily Bible Quiz"}};
  quiz.Marker = '\\';
  quiz.Slots.assign(package_writer::SlotCount,
                    {"Whose yoke is easy and whose ____ is light? \\burden (Matthew 11:30)"});
  package_writer::WriteFile("QUIZ.QDP", package_writer::Build(quiz));
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  StartProgram();
  // The plan's line stops before the bracketed heading that opens the Bible text, then takes up
  // the day from behind the marker. The quiz's line ends at the question mark, without the space
  // that stood before the answer.
  EXPECT_EQ(ReminderBody(1000),
            "Through the Bible in a Year: Genesis 1-3 (day 1 of 365)\n"
            "Daily Bible Quiz: Whose yoke is easy and whose ____ is light?");
}

// One reading's line, over EntryLists built here.
struct LineCase {
  const char* name;
  Reading reading;
  SHORT planDay;  // -1: not a plan
  // Copied to the global ShowAnswers; with 1 the quiz line gives the answer in place of the
  // question.
  USHORT showAnswers;
  std::string line;
};

// Longer than both cuts tested below: 60 characters for a hidden answer's question and 120 for a
// whole line.
const std::string LongText(200, 'w');
// Has to be defined before the table, which keeps a pointer to its characters: objects in one file
// are initialized in the order of their definitions.
const std::string LongReference = "(" + LongText + ")";

// Two cuts are at work. A long question keeps 60 characters before the dots, although its line of
// 18 + 60 + 3 = 81 is well under 120. In the last row "Notes: (" takes 8 characters and the dots
// 3, which leaves 109 letters of a line of 120.
const LineCase LineCases[] = {
    {"LabelledPlan",
     {"Through the Bible in a Year", "Morning: Genesis 1-2 / Evening: Matthew 1", "(day 1 of 365)"},
     0,
     0,
     "Through the Bible in a Year: Morning: Genesis 1-2 / Evening: Matthew 1 (day 1 of 365)"},
    {"MadePlan",
     {"Through the Bible in a Year", "Exodus 40, Leviticus 1-2", "(day 20 of 365)"},
     19,
     0,
     "Through the Bible in a Year: Exodus 40, Leviticus 1-2 (day 20 of 365)"},
    {"TextInTheFirstPiece",
     {"Through the Bible: NT", "Matthew 1 [Matthew 1] 1:1 The book of the generation", "(day 1 of 365)"},
     0,
     0,
     "Through the Bible: NT: Matthew 1 (day 1 of 365)"},
    {"TextOpeningWithItsHeading",
     {"Through the Bible in a Year", "[Titus 1-3] 1:1 Paul, a servant of God", "(day 352 of 365)"},
     351,
     0,
     "Through the Bible in a Year: Titus 1-3 (day 352 of 365)"},
    {"PlanWithoutReference", {"Through the Bible", "Genesis 1-3", ""}, 0, 0, "Through the Bible: Genesis 1-3"},
    {"HiddenAnswerOfAPlan",
     {"Through the Bible Quiz", "Genesis 1-3", "Adam (Genesis 2:19)", '\\'},
     0,
     0,
     "Through the Bible Quiz: Genesis 1-3"},
    {"HiddenAnswer",
     {"Daily Bible Quiz", "Whose burden is light?", "burden (Matthew 11:30)", '\\'},
     -1,
     0,
     "Daily Bible Quiz: Whose burden is light?"},
    {"ShownAnswer",
     {"Daily Bible Quiz", "Whose burden is light?", "burden (Matthew 11:30)", '\\'},
     -1,
     1,
     "Daily Bible Quiz: burden (Matthew 11:30)"},
    {"HiddenAnswerOfALongQuestion",
     {"Daily Bible Quiz", LongText, "burden (Matthew 11:30)", '\\'},
     -1,
     0,
     "Daily Bible Quiz: " + std::string(60, 'w') + "..."},
    {"Verse", {"King James Version", "For God so loved", "- John 3:16", '-'}, -1, 0, "King James Version: - John 3:16"},
    {"NoReference",
     {"A Psalm for Today", "The LORD is my shepherd", "", 0},
     -1,
     0,
     "A Psalm for Today: The LORD is my shepherd"},
    {"NoTitle", {"", "Text", "Ref 1"}, -1, 0, "Ref 1"},
    {"LongReferenceCut",
     {"Notes", "x", LongReference.c_str()},
     -1,
     0,
     "Notes: (" + std::string(120 - 8 - 3, 'w') + "..."},
};

class ReminderLines : public ::testing::Test {
 protected:
  // EntryList and ShowAnswers are globals and would otherwise carry over into the next test of the
  // same process.
  void TearDown() override {
    FreeEntryList();
    ShowAnswers = 0;
  }
};

TEST_F(ReminderLines, EachReadingIsNamedWithoutItsHiddenAnswer) {
  for (const LineCase& row : LineCases) {
    SCOPED_TRACE(row.name);
    UseReadings({row.reading});
    // Set after UseReadings, since the entry it belongs to is made there.
    EntryList->PlanDay = row.planDay;
    ShowAnswers = row.showAnswers;
    EXPECT_EQ(ReminderBody(1000), row.line);
  }
}

// Four plans, more readings than a notification used to name, and a quiz:
// one line each, in the list's order, told apart by their titles.
TEST_F(ReminderLines, EveryReadingHasItsLine) {
  std::vector<PackageEntry*> entries;
  std::string expected;
  for (int i = 0; i < 12; ++i) {
    const std::string title = "Through the Bible " + std::to_string(i);
    const std::string names = "Psalms " + std::to_string(i + 1) + ", Proverbs " + std::to_string(i + 1);
    entries.push_back(NewEntry(title.c_str(), names, '~', "(day 60 of 365)"));
    entries.back()->PlanDay = 59;
    expected += title + ": " + names + " (day 60 of 365)\n";
  }
  entries.push_back(NewEntry("Daily Bible Quiz", "Who?", '\\', "Moses (Exodus 3:14)"));
  entries.back()->PlanDay = -1;
  expected += "Daily Bible Quiz: Who?";
  UseEntries(entries);
  // The body comes to 726 characters, so the bound of 1000 leaves nothing out. The last line has
  // no newline: newlines stand between lines, not after each.
  EXPECT_EQ(ReminderBody(1000), expected);
}

// Past the bound the lines that fit are kept whole and the rest counted:
// no reading is left out unsaid.
TEST_F(ReminderLines, ReadingsPastTheBoundAreCounted) {
  // The tight rows turn on one character. With 60 entries, 52 lines would take 987 and the count
  // 14 more, 1001 in all. With a bound of 17 a line of 18 fails, while the count, 13 without a
  // newline before it, fits.
  struct Row {
    size_t entries;
    size_t bound;
    size_t named;  // lines named before the count
  };
  // Each line is "Reading NN: Ref NN", 18 characters, 19 with its newline.
  const Row rows[] = {
      {5, 94, 5},      // all five: 5 * 18 + 4 newlines
      {5, 93, 4},      // one short: four (75) and "\n...and 1 more" (14)
      {40, 1000, 40},  // 759 characters
      {60, 1000, 51},  // 51 lines (968) and "\n...and 9 more"; 52 would leave no room for the count
      {1, 17, 0},      // not even one: the count alone
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.entries << " in " << row.bound);
    std::vector<PackageEntry*> entries;
    for (size_t i = 0; i < row.entries; ++i) {
      char title[32], reference[32];
      // Two digits keep each title at 10 characters and each reference at 6, which the line length
      // of 18 depends on.
      std::snprintf(title, sizeof title, "Reading %02zu", i);
      std::snprintf(reference, sizeof reference, "Ref %02zu", i);
      entries.push_back(NewEntry(title, "x", '~', reference));
      entries.back()->PlanDay = -1;
    }
    UseEntries(entries);
    const std::string body = ReminderBody(row.bound);
    EXPECT_LE(body.size(), row.bound);
    size_t lines = 0;
    // Each line holds "Reading " once; stepping one past a match keeps the search from finding it
    // again.
    for (size_t at = 0; (at = body.find("Reading ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, std::min(row.named, row.entries));
    if (lines < row.entries) {
      EXPECT_TRUE(body.ends_with("...and " + std::to_string(row.entries - lines) + " more")) << body;
    }
  }
}

}  // namespace
