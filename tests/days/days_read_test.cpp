// SPDX-License-Identifier: GPL-2.0-or-later
// Days read of the reading plans: the stored bitmap, the toggle of the
// shown day over real packages loaded by LoadDay, and what survives a
// restart, a new start date and a rename to .OFF and back; the progress
// figures and the offset that shows a chosen plan day.
#include "days/days_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/load_day.h"
#include "packages/settings_record.h"
#include "pm/prf.h"
#include "seams/seam.h"
#include "support/package_writer.h"
#include "support/utc_time.h"

namespace {

namespace pw = package_writer;

void WritePlan(const std::string& name, const std::string& title) {
  pw::Package package;
  package.Titles = {{title}};
  pw::FillEverySlot(package);
  pw::WriteFile(name, pw::Build(package));
}

// The stored value of a key of QUILLDAY.INI; empty when absent.
std::string StoredValue(const std::string& key) {
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  std::string value(70000, '\0');
  ULONG size = value.size();
  if (!PrfQueryProfileData(ini, ProfileAppName, key.c_str(), value.data(), &size)) size = 0;
  PrfCloseProfile(ini);
  value.resize(size);
  return value;
}

void StoreValue(const std::string& key, const std::string& value) {
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  PrfWriteProfileData(ini, ProfileAppName, key.c_str(), value.data(), value.size());
  PrfCloseProfile(ini);
}

// The plan days marked read in a stored bitmap.
std::vector<int> ReadDaysOf(const std::string& value) {
  std::vector<int> days;
  for (size_t day = 0; day < value.size() * 8; ++day) {
    if (static_cast<unsigned char>(value[day / 8]) >> (day % 8) & 1) days.push_back(static_cast<int>(day));
  }
  return days;
}

const PackageEntry* EntryNamed(const char* fileName) {
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    if (std::string(entry->WholeFileName) == fileName) return entry;
  }
  return nullptr;
}

class DaysReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = InitialSettings;
    Settings.QuoteMethod = QuoteMethodDate;
    ResetDayOffset();
    SetDate(2023, 1, 11);  // day index 10
    WritePlan("PLAN.QDP", "Through the Bible");
    WritePlan("DAILY.QDP", "Daily Reading");
  }
  void TearDown() override {
    FreeEntryList();
    PmSeamSetClock(nullptr);
  }
  static void SetDate(int year, int month, int day) {
    const time_t when = UtcTime(year, month, day);
    PmSeamSetClock([when] { return when; });
    RefreshCurrentDate();
  }

  CoreTestDirectory directory;
};

TEST_F(DaysReadTest, ToggleStoresTheShownPlanDayAsOneBitOf46Bytes) {
  Settings.PlanOffset = 4;  // day index 10 is plan day 6
  LoadDay();
  ASSERT_NE(EntryNamed("PLAN.QDP"), nullptr);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->PlanDay, 6);
  EXPECT_EQ(EntryNamed("DAILY.QDP")->PlanDay, -1);
  EXPECT_EQ(QueryShownDaysRead(), ShownDaysUnread);

  ToggleShownDaysRead();
  const std::string stored = StoredValue("PLAN.QDP_read");
  ASSERT_EQ(stored.size(), DaysReadSize);
  EXPECT_EQ(static_cast<unsigned char>(stored[0]), 0x40);  // bit 6 of byte 0
  EXPECT_EQ(ReadDaysOf(stored), std::vector<int>{6});
  EXPECT_EQ(StoredValue("DAILY.QDP_read"), "") << "a package that is not a plan keeps no marks";
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 1);
  EXPECT_EQ(QueryShownDaysRead(), ShownDaysAllRead);

  ToggleShownDaysRead();
  EXPECT_EQ(StoredValue("PLAN.QDP_read"), std::string(DaysReadSize, '\0'));
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
}

// A mark that cannot be stored (a full disk; a profile that is not the
// user's to change) is not shown as made: the toggle says why, the entry
// stays unread and the profile keeps what it held.
TEST_F(DaysReadTest, AMarkThatCannotBeStoredIsNotShownAndSaysWhy) {
  LoadDay();
  ASSERT_EQ(QueryShownDaysRead(), ShownDaysUnread);
  PmSeamFailCall(PmSeamCall::FileWrite, true);
  const int fullDisk = ToggleShownDaysRead();
  PmSeamFailCall(PmSeamCall::FileWrite, false);
  EXPECT_EQ(fullDisk, ENOSPC);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
  EXPECT_EQ(StoredValue("PLAN.QDP_read"), "");

  StoreValue("PLAN.QDP_fontsize", std::string("\x0c\x00", 2));
  ASSERT_EQ(chmod(ProfileFileName, 0444), 0);
  EXPECT_EQ(ToggleShownDaysRead(), EACCES);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
  EXPECT_EQ(QueryShownDaysRead(), ShownDaysUnread);
  EXPECT_EQ(StoredValue("PLAN.QDP_read"), "");

  ASSERT_EQ(chmod(ProfileFileName, 0644), 0);
  EXPECT_EQ(ToggleShownDaysRead(), 0);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 1);
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
}

TEST_F(DaysReadTest, TheMarkReadsBackAfterARestartANewStartDateAndARename) {
  LoadDay();  // plan day 10
  ToggleShownDaysRead();

  FreeEntryList();  // a restart: nothing but the profile is kept
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 1);

  // A later start date: the calendar day now shows plan day 5, unread;
  // stepping forward five days brings plan day 10 and its mark back.
  Settings.PlanOffset = 5;
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP")->PlanDay, 5);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
  DayOffset = 5;
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP")->PlanDay, 10);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 1);

  ASSERT_EQ(std::rename("PLAN.QDP", "PLAN.OFF"), 0);
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP"), nullptr);
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
  ASSERT_EQ(std::rename("PLAN.OFF", "PLAN.QDP"), 0);
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 1);
}

TEST_F(DaysReadTest, ADamagedValueCountsAsNothingReadAndIsReplacedWhole) {
  StoreValue("PLAN.QDP_fontsize", std::string("\x0c\x00", 2));
  for (const std::string& damaged : {std::string(45, '\xff'), std::string(47, '\xff'), std::string(1, '\x01')}) {
    SCOPED_TRACE(damaged.size());
    StoreValue("PLAN.QDP_read", damaged);
    LoadDay();
    EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
    EXPECT_EQ(QueryShownDaysRead(), ShownDaysUnread);
    ToggleShownDaysRead();
    EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
    EXPECT_EQ(StoredValue("PLAN.QDP_read").size(), DaysReadSize);
  }
  EXPECT_EQ(StoredValue("PLAN.QDP_fontsize"), std::string("\x0c\x00", 2)) << "the other keys stay";
}

TEST_F(DaysReadTest, WithSeveralPlansTheToggleMarksAllUnlessAllAreRead) {
  WritePlan("PLAN2.QDP", "Through the Bible in a Year");
  DAYSREAD marks = {};
  MarkDayRead(&marks, 10, true);
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  StoreDaysRead(ini, "PLAN.QDP", marks);
  PrfCloseProfile(ini);

  LoadDay();
  EXPECT_EQ(QueryShownDaysRead(), ShownDaysUnread) << "one of two is read";
  ToggleShownDaysRead();
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN2.QDP_read")), std::vector<int>{10});
  ToggleShownDaysRead();
  EXPECT_TRUE(ReadDaysOf(StoredValue("PLAN.QDP_read")).empty());
  EXPECT_TRUE(ReadDaysOf(StoredValue("PLAN2.QDP_read")).empty());
}

TEST_F(DaysReadTest, OnePlanIsMarkedAloneAndTheOthersKeepTheirMarks) {
  WritePlan("PLAN2.QDP", "Through the Bible in a Year");
  LoadDay();
  PackageEntry* second = const_cast<PackageEntry*>(EntryNamed("PLAN2.QDP"));
  ASSERT_NE(second, nullptr);
  ToggleEntryDayRead(second);
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN2.QDP_read")), std::vector<int>{10});
  EXPECT_EQ(StoredValue("PLAN.QDP_read"), "") << "the other plan is not touched";
  EXPECT_EQ(second->DayRead, 1);
  EXPECT_EQ(EntryNamed("PLAN.QDP")->DayRead, 0);
  EXPECT_EQ(QueryShownDaysRead(), ShownDaysUnread);
  // Ctrl+E then marks every plan; the one already read stays read.
  ToggleShownDaysRead();
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN2.QDP_read")), std::vector<int>{10});
  ToggleEntryDayRead(second);
  EXPECT_TRUE(ReadDaysOf(StoredValue("PLAN2.QDP_read")).empty()) << "a read day is unmarked again";
  EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{10});
  // A reading that is not a plan's, and no reading at all, mark nothing.
  ToggleEntryDayRead(const_cast<PackageEntry*>(EntryNamed("DAILY.QDP")));
  ToggleEntryDayRead(nullptr);
  EXPECT_EQ(StoredValue("DAILY.QDP_read"), "");
}

TEST_F(DaysReadTest, NoPlanShownOutsideTheDateMethodAndTheToggleWritesNothing) {
  Settings.QuoteMethod = QuoteMethodIncremental;
  LoadDay();
  EXPECT_EQ(EntryNamed("PLAN.QDP"), nullptr);
  EXPECT_EQ(QueryShownDaysRead(), NoPlanShown);
  ToggleShownDaysRead();
  EXPECT_EQ(StoredValue("PLAN.QDP_read"), "");
}

TEST(DaysReadBits, OnlyPlanDaysCanBeMarked) {
  DAYSREAD marks = {};
  for (SHORT day : {SHORT(0), SHORT(7), SHORT(8), SHORT(364)}) MarkDayRead(&marks, day, true);
  MarkDayRead(&marks, 365, true);
  MarkDayRead(&marks, -1, true);
  EXPECT_EQ(marks.Bits[0], 0x81);
  EXPECT_EQ(marks.Bits[1], 0x01);
  EXPECT_EQ(marks.Bits[45], 0x10);  // day 364: byte 45, bit 4; bit 5 (365) stays clear
  EXPECT_FALSE(IsDayRead(marks, 365));
  EXPECT_FALSE(IsDayRead(marks, -1));
  MarkDayRead(&marks, 7, false);
  EXPECT_EQ(marks.Bits[0], 0x01);
}

// Read days given as ranges [first, last].
DAYSREAD MarksOf(std::initializer_list<std::pair<int, int>> ranges) {
  DAYSREAD marks = {};
  for (auto [first, last] : ranges) {
    for (int day = first; day <= last; ++day) MarkDayRead(&marks, static_cast<SHORT>(day), true);
  }
  return marks;
}

TEST(PlanProgress, Figures) {
  struct Row {
    const char* name;
    DAYSREAD marks;
    SHORT shown;
    PLANPROGRESS expected;  // days read, run, unread before, first unread
  };
  const Row rows[] = {
      {"nothingRead", MarksOf({}), 20, {0, 0, 20, 0}},
      {"runEndsAtTheShownDay", MarksOf({{0, 20}}), 20, {21, 21, 0, 21}},
      {"runEndsTheDayBefore", MarksOf({{0, 19}}), 20, {20, 20, 0, 20}},
      {"gapBreaksTheRun", MarksOf({{0, 9}, {12, 19}}), 20, {18, 8, 2, 10}},
      {"twoDaysBackIsNoRun", MarksOf({{0, 18}}), 20, {19, 0, 1, 19}},
      {"firstDayShown", MarksOf({{0, 0}}), 0, {1, 1, 0, 1}},
      {"firstDayShownUnread", MarksOf({{5, 6}}), 0, {2, 0, 0, 0}},
      {"lastDayShown", MarksOf({{0, 364}}), 364, {365, 365, 0, -1}},
      {"readAheadCountsButNotInTheRun", MarksOf({{30, 40}}), 20, {11, 0, 20, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PLANPROGRESS got = ComputePlanProgress(row.marks, row.shown);
    EXPECT_EQ(got.DaysRead, row.expected.DaysRead);
    EXPECT_EQ(got.CurrentRun, row.expected.CurrentRun);
    EXPECT_EQ(got.UnreadBefore, row.expected.UnreadBefore);
    EXPECT_EQ(got.FirstUnread, row.expected.FirstUnread);
  }
}

// The offset found counts calendar days from CurrentDate: the date it
// leads to is the nearest one whose slot is the plan day's.
TEST_F(DaysReadTest, OffsetShowingAPlanDay) {
  struct Row {
    const char* name;
    int year, month, day;
    SHORT dayOffset, planOffset, planDay;
    SHORT expectedOffset;
  };
  const Row rows[] = {
      {"sameDay", 2026, 4, 11, 0, 0, 100, 0},
      {"tenDaysBack", 2026, 4, 11, 0, 0, 90, -10},
      {"fromAnActiveOffset", 2026, 4, 8, 3, 0, 90, -7},
      {"withAStartDay", 2026, 4, 11, 0, 50, 0, -50},
      {"planDayZeroIsTenDaysAhead", 2026, 1, 11, 0, 20, 0, 10},
      {"firstDayIsTheNextJan1", 2026, 12, 18, 0, 0, 0, 14},
      {"lastDayIsTheDayBeforeJan1", 2027, 1, 6, 0, 0, 364, -6},
      {"acrossTheYearEnd", 2027, 1, 3, 0, 300, 60, -7},
      {"feb28PlanDayIsNearestOnFeb29", 2028, 3, 5, 0, 0, 58, -5},
      {"feb27IsBeforeTheLeapDay", 2028, 3, 5, 0, 0, 57, -7},
      {"mar1AfterTheLeapDay", 2028, 2, 20, 0, 0, 59, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDate(row.year, row.month, row.day);
    const SHORT offset = DayOffsetShowingPlanDay(row.dayOffset, row.planOffset, row.planDay);
    EXPECT_EQ(offset, row.expectedOffset);
    // Whatever offset comes out, the Date method with it shows the plan day.
    EXPECT_EQ(PlanDayOf(DateDayIndexAt(offset), row.planOffset), row.planDay);
  }
  SetDate(2026, 4, 11);
  EXPECT_EQ(DayOffsetShowingPlanDay(3, 0, PlanDayCount), 3) << "no date shows a day past the plan";
}

// Ctrl+E while stepping marks the plan day of the date shown.
TEST_F(DaysReadTest, StepsAcrossTheYearEndAndTheLeapDayMarkTheShownDatesPlanDay) {
  struct Row {
    const char* name;
    int year, month, day;
    SHORT offset;
    int planDay;
  };
  const Row rows[] = {
      {"dec31FromJan2", 2027, 1, 2, -2, 364}, {"jan1FromDec31", 2026, 12, 31, 1, 0},
      {"jan2FromDec31", 2026, 12, 31, 2, 1},  {"feb29FromMar2", 2028, 3, 2, -2, 58},
      {"feb28FromMar2", 2028, 3, 2, -3, 58},  {"feb27FromMar2", 2028, 3, 2, -4, 57},
      {"mar1FromFeb28", 2028, 2, 28, 2, 59},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreValue("PLAN.QDP_read", std::string(DaysReadSize, '\0'));
    SetDate(row.year, row.month, row.day);
    DayOffset = row.offset;
    DayOffsetActive = 1;
    LoadDay();
    ASSERT_NE(EntryNamed("PLAN.QDP"), nullptr);
    EXPECT_EQ(EntryNamed("PLAN.QDP")->PlanDay, row.planDay);
    ToggleShownDaysRead();
    EXPECT_EQ(ReadDaysOf(StoredValue("PLAN.QDP_read")), std::vector<int>{row.planDay});
  }
}

}  // namespace
