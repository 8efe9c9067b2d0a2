// SPDX-License-Identifier: GPL-2.0-or-later
// The day index: Date with leap years and offsets, Incremental with the
// counter in the user profile, Random, and the choice by QuoteMethod.
#include "days/day_index.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "packages/core_test_directory.h"
#include "packages/settings_record.h"
#include "pm/prf.h"
#include "seams/seam.h"
#include "support/scoped_env.h"
#include "support/utc_time.h"

namespace {

// Checks how a date, a stored counter or a random draw becomes the slot number in DayIndex.
// SetDate pins the clock and copies it into CurrentDate, from which the Date method works together
// with DayOffset; the Incremental method keeps its next number in the profile and its last one in
// IncrementIndex; the Random method draws from a generator seeded by the clock. ChooseDayIndex
// picks among them by Settings.QuoteMethod and also sets LeapDayShown. All of this is global
// state, so the fixture resets most of it before each test, and a clock change reaches the Date
// method only after RefreshCurrentDate.
void SetDate(int year, int month, int day) {
  time_t when = UtcTime(year, month, day);
  PmSeamSetClock([when] { return when; });
  RefreshCurrentDate();
}

class DayIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = InitialSettings;
    DayIndex = 0;
    ResetDayOffset();
    IncrementIndex = 0;
    // Zero means not seeded yet, so the first random draw of each test takes its seed from that
    // test's clock.
    RandomSeed = 0;
  }
  void TearDown() override { PmSeamSetClock(nullptr); }

  // "IncrementNum" as the user profile holds it; -1000 when absent.
  static int StoredIncrementNum() {
    // -1000 lies outside the slots 0 to 365, so it cannot be mistaken for a counter that was
    // really stored.
    SHORT value = -1000;
    ULONG size = sizeof value;
    if (!PrfQueryProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &value, &size)) return -1000;
    return value;
  }
  static void StoreIncrementNum(SHORT value) {
    PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &value, sizeof value);
  }

  CoreTestDirectory directory;
};

// A day offset moves the date by calendar days; the slot is that date's.
TEST_F(DayIndexTest, DateMethodMapsTheCalendarOntoSlots) {
  struct Row {
    const char* name;
    int year, month, day;
    SHORT offset;
    SHORT slot;
  };
  // Slots count from 0 as in a common year: 28 February is 31 + 28 - 1 = 58, 29 February shares
  // it, and 1 March is 59 in every year. The offset is applied to the date before the slot is
  // taken. For largestOffset, 32507 of the 32767 days lead to 31 December 2112, and the remaining
  // 260 to the 260th day of 2113, slot 259.
  const Row rows[] = {
      {"jan1", 2023, 1, 1, 0, 0},
      {"feb28Leap", 2024, 2, 28, 0, 58},
      {"feb29StandsOnFeb28Slot", 2024, 2, 29, 0, 58},
      {"feb29MinusOneIsFeb28", 2024, 2, 29, -1, 58},
      {"feb29MinusTwoIsFeb27", 2024, 2, 29, -2, 57},
      {"feb29PlusTwoIsMar2", 2024, 2, 29, 2, 60},
      {"feb29PlusOneIsMar1", 2024, 2, 29, 1, 59},
      {"mar1Leap", 2024, 3, 1, 0, 59},
      {"mar1Common", 2023, 3, 1, 0, 59},
      {"dec22Common", 2023, 12, 22, 0, 355},
      {"dec31Leap", 2024, 12, 31, 0, 364},
      {"dec31Common", 2023, 12, 31, 0, 364},
      {"dec31CommonPlusOneIsJan1", 2023, 12, 31, 1, 0},
      {"dec31CommonPlusTwoIsJan2", 2023, 12, 31, 2, 1},
      {"dec31LeapPlusOneIsJan1", 2028, 12, 31, 1, 0},
      {"dec31BeforeALeapYearPlusOne", 2027, 12, 31, 1, 0},
      {"jan1MinusOneIsDec31", 2023, 1, 1, -1, 364},
      {"jan1MinusTwoIsDec30", 2023, 1, 1, -2, 363},
      {"jan1AfterALeapYearMinusOne", 2029, 1, 1, -1, 364},
      {"jan2MinusTwoIsDec31OfALeapYear", 2025, 1, 2, -2, 364},
      {"feb28Of2028PlusOneIsFeb29", 2028, 2, 28, 1, 58},
      {"feb28Of2028PlusTwoIsMar1", 2028, 2, 28, 2, 59},
      {"mar1Of2028MinusOneIsFeb29", 2028, 3, 1, -1, 58},
      {"mar2Of2028MinusTwoIsFeb29", 2028, 3, 2, -2, 58},
      {"mar2Of2028MinusThreeIsFeb28", 2028, 3, 2, -3, 58},
      {"mar2Of2028MinusFourIsFeb27", 2028, 3, 2, -4, 57},
      {"year1900Common", 1900, 12, 31, 0, 364},
      {"year1900Mar1", 1900, 3, 1, 0, 59},
      {"year1900Feb28PlusOneIsMar1", 1900, 2, 28, 1, 59},
      {"year1900Jan1MinusOne", 1900, 1, 1, -1, 364},
      {"year2000Leap", 2000, 2, 29, 0, 58},
      {"year2000Mar1MinusOneIsFeb29", 2000, 3, 1, -1, 58},
      {"year2000Dec31", 2000, 12, 31, 0, 364},
      {"year2100Common", 2100, 12, 31, 0, 364},
      {"year2100Mar1MinusOneIsFeb28", 2100, 3, 1, -1, 58},
      {"year2100Feb28PlusOneIsMar1", 2100, 2, 28, 1, 59},
      {"offsetOfAYearIntoALeapYear", 2023, 6, 1, 366, 151},
      {"offsetOfMinusTwoYears", 2023, 6, 1, -732, 149},
      {"largestOffset", 2023, 12, 31, 32767, 259},
      {"mostNegativeOffset", 2023, 1, 1, -32768, 104},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDate(row.year, row.month, row.day);
    DayOffset = row.offset;
    EXPECT_EQ(DateDayIndex(), row.slot);
    // DateDayIndex takes the offset from the global and DateDayIndexAt from its argument; both
    // must agree.
    EXPECT_EQ(DateDayIndexAt(row.offset), row.slot);
  }
}

// Stepping from a date gives exactly the slot and the leap-day mark that the
// date stepped to gives without an offset, both ways, over two years that
// hold the ends of a common and a leap year and 29 February 2028.
TEST_F(DayIndexTest, AStepShowsWhatTheDateSteppedToShows) {
  Settings.QuoteMethod = QuoteMethodDate;
  const int starts[][3] = {{2027, 1, 15}, {2028, 12, 20}};
  for (const auto& start : starts) {
    const time_t from = UtcTime(start[0], start[1], start[2]);
    for (int offset = -400; offset <= 400; ++offset) {
      SCOPED_TRACE(testing::Message() << start[0] << "-" << start[1] << "-" << start[2] << " offset " << offset);
      // The date is set again on each pass because the second half of the loop moves the clock to
      // the date stepped to.
      SetDate(start[0], start[1], start[2]);
      DayOffset = static_cast<SHORT>(offset);
      ChooseDayIndex();
      // Saved here because the second ChooseDayIndex overwrites both globals.
      const SHORT steppedSlot = DayIndex;
      const USHORT steppedLeapDay = LeapDayShown;

      const time_t when = from + static_cast<time_t>(offset) * 86400;
      PmSeamSetClock([when] { return when; });
      RefreshCurrentDate();
      DayOffset = 0;
      ChooseDayIndex();
      ASSERT_EQ(steppedSlot, DayIndex);
      ASSERT_EQ(steppedLeapDay, LeapDayShown);
      ASSERT_LT(DayIndex, 365) << "the Date method never yields slot 365";
    }
  }
}

// Around 29 February, by the Gregorian rule: only the leap day itself,
// today or stepped to, is marked for the package's 29 February reading; the
// days around it keep their slots.
TEST_F(DayIndexTest, LeapDayIsMarkedOnlyOnTwentyNinthOfFebruaryOfLeapYears) {
  struct Row {
    const char* name;
    int year, month, day;
    SHORT offset;
    SHORT slot;
    USHORT leapDay;
  };
  // 28 and 29 February share slot 58, so only the mark tells them apart: one day back from 29
  // February 2028 gives 58 unmarked, one day back from 1 March gives 58 marked. 1900 and 2100 are
  // common years and 2000 is a leap year, so a step back from 1 March is marked in 2000 but not in
  // 2100.
  const Row rows[] = {
      {"year1900Feb28", 1900, 2, 28, 0, 58, 0},
      {"year1900Mar1", 1900, 3, 1, 0, 59, 0},
      {"year1900Dec31", 1900, 12, 31, 0, 364, 0},
      {"year2000Feb28", 2000, 2, 28, 0, 58, 0},
      {"year2000Feb29", 2000, 2, 29, 0, 58, 1},
      {"year2000Mar1", 2000, 3, 1, 0, 59, 0},
      {"year2000Dec31", 2000, 12, 31, 0, 364, 0},
      {"year2028Feb28", 2028, 2, 28, 0, 58, 0},
      {"year2028Feb29", 2028, 2, 29, 0, 58, 1},
      {"year2028Mar1", 2028, 3, 1, 0, 59, 0},
      {"year2028Feb29Back", 2028, 2, 29, -1, 58, 0},
      {"year2028Feb29Forward", 2028, 2, 29, 1, 59, 0},
      {"year2028Mar1Back", 2028, 3, 1, -1, 58, 1},
      {"year2100Feb28", 2100, 2, 28, 0, 58, 0},
      {"year2100Mar1", 2100, 3, 1, 0, 59, 0},
      {"year2100Dec31", 2100, 12, 31, 0, 364, 0},
      {"year2028Mar2BackTwo", 2028, 3, 2, -2, 58, 1},
      {"year2028Feb28Forward", 2028, 2, 28, 1, 58, 1},
      {"year2000Mar1Back", 2000, 3, 1, -1, 58, 1},
      {"year2100Mar1Back", 2100, 3, 1, -1, 58, 0},
      {"year2028Feb27ForwardTwo", 2028, 2, 27, 2, 58, 1},
      {"year2029Feb28Forward", 2029, 2, 28, 1, 59, 0},
  };
  Settings.QuoteMethod = QuoteMethodDate;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDate(row.year, row.month, row.day);
    LeapDayShown = row.leapDay ? 0 : 1;  // the choice must set it either way
    DayOffset = row.offset;
    ChooseDayIndex();
    EXPECT_EQ(DayIndex, row.slot);
    EXPECT_EQ(LeapDayShown, row.leapDay);
  }
}

TEST_F(DayIndexTest, OnlyTheDateMethodsMarkTheLeapDay) {
  const LONG methods[] = {QuoteMethodUnset, QuoteMethodDate, QuoteMethodRandom, QuoteMethodIncremental, 7};
  for (LONG method : methods) {
    SCOPED_TRACE(method);
    SetDate(2028, 2, 29);
    Settings.QuoteMethod = method;
    // Set beforehand so that the other methods, including the unknown 7, have to clear the mark
    // and not merely leave it unset.
    LeapDayShown = 1;
    ChooseDayIndex();
    EXPECT_EQ(LeapDayShown, method == QuoteMethodUnset || method == QuoteMethodDate ? 1 : 0);
  }
}

TEST_F(DayIndexTest, CurrentDateChangesOnlyWhenRefreshed) {
  SetDate(2023, 3, 1);
  time_t later = UtcTime(2023, 7, 4);
  PmSeamSetClock([later] { return later; });
  // Still 1 March, 31 + 28 = 59, as the new clock has not been copied into CurrentDate. After the
  // refresh, 4 July gives 181 + 3 = 184.
  EXPECT_EQ(DateDayIndex(), 59);
  RefreshCurrentDate();
  EXPECT_EQ(CurrentDate.tm_year, 123);
  EXPECT_EQ(CurrentDate.tm_mon, 6);
  EXPECT_EQ(CurrentDate.tm_mday, 4);
  EXPECT_EQ(CurrentDate.tm_wday, 2);
  EXPECT_EQ(DateDayIndex(), 184);
}

TEST_F(DayIndexTest, ChoiceFollowsTheQuoteMethod) {
  struct Row {
    const char* name;
    LONG method;
    SHORT before;
    SHORT after;
  };
  // An unknown method leaves DayIndex as it was. The incremental row yields 0 because the profile
  // holds no counter yet.
  const Row rows[] = {
      {"unsetUsesTheDate", QuoteMethodUnset, 7, 59},
      {"dateUsesTheDate", QuoteMethodDate, 7, 59},
      {"incrementalUsesTheCounter", QuoteMethodIncremental, 7, 0},
      {"damagedSevenKeepsIndex", 7, 7, 7},
      {"damagedNegativeKeepsIndex", -1, 123, 123},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDate(2024, 3, 1);
    Settings.QuoteMethod = row.method;
    DayIndex = row.before;
    ChooseDayIndex();
    EXPECT_EQ(DayIndex, row.after);
  }
}

TEST_F(DayIndexTest, DateOffsetStaysUntilReset) {
  SetDate(2023, 1, 10);
  DayOffset = -3;
  DayOffsetActive = 1;
  // 10 January is slot 9, less 3 is 6. The offset is relative to the current date, so the next day
  // gives 7.
  EXPECT_EQ(DateDayIndex(), 6);
  SetDate(2023, 1, 11);
  EXPECT_EQ(DateDayIndex(), 7);
  ResetDayOffset();
  EXPECT_EQ(DayOffset, 0);
  EXPECT_EQ(DayOffsetActive, 0);
  EXPECT_EQ(DateDayIndex(), 10);
}

TEST_F(DayIndexTest, IncrementalAdvancesTheStoredCounter) {
  struct Row {
    const char* name;
    int stored;  // -1000: no value
    SHORT shown;
    int storedAfter;
  };
  // There are 366 slots here, 0 to 365. The stored number is first reduced into that range, then
  // shown, and its successor is stored, wrapping after 365. So 1000 - 2 * 366 = 268 is shown and
  // 269 stored, and -32768 + 90 * 366 = 172. Negative numbers also end up in range.
  const Row rows[] = {
      {"noValueShowsZero", -1000, 0, 1},         {"tenShowsTen", 10, 10, 11},
      {"lastSlotWrapsToZero", 365, 365, 0},      {"outOfRange366ReducesToZero", 366, 0, 1},
      {"outOfRange1000Reduces", 1000, 268, 269}, {"negativeOneReducesTo365", -1, 365, 0},
      {"mostNegativeReduces", -32768, 172, 173}, {"largestReduces", 32767, 193, 194},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    IncrementIndex = 0;
    // Writing a null value removes the key, so the first row really starts without a counter and
    // no row sees the one before it.
    PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, nullptr, 0);
    if (row.stored != -1000) StoreIncrementNum(static_cast<SHORT>(row.stored));
    EXPECT_EQ(IncrementalDayIndex(), row.shown);
    EXPECT_EQ(IncrementIndex, row.shown);
    EXPECT_EQ(StoredIncrementNum(), row.storedAfter);
  }
}

TEST_F(DayIndexTest, IncrementalDayCommandsShiftAroundTheLastIndex) {
  Settings.QuoteMethod = QuoteMethodIncremental;
  StoreIncrementNum(10);
  ChooseDayIndex();
  EXPECT_EQ(DayIndex, 10);
  DayOffset = 1;
  DayOffsetActive = 1;
  // While the offset is active, the index is IncrementIndex plus DayOffset and the counter is
  // neither read nor advanced: 10 + 1, then 10 + 2, with 11 still stored.
  ChooseDayIndex();
  EXPECT_EQ(DayIndex, 11);
  DayOffset = 2;
  ChooseDayIndex();
  EXPECT_EQ(DayIndex, 12);
  EXPECT_EQ(StoredIncrementNum(), 11);
  DayOffset = 0;  // Day reset keeps the offset active
  ChooseDayIndex();
  EXPECT_EQ(DayIndex, 10);
  // Clearing DayOffsetActive is what lets the next choice read the counter again; an offset of 0
  // that is still active only shows index 10 once more.
  ResetDayOffset();  // New
  ChooseDayIndex();
  EXPECT_EQ(DayIndex, 11);
  EXPECT_EQ(StoredIncrementNum(), 12);
}

TEST_F(DayIndexTest, IncrementalOffsetWrapsBothWays) {
  IncrementIndex = 365;
  DayOffsetActive = 1;
  DayOffset = 1;
  EXPECT_EQ(IncrementalDayIndex(), 0);
  IncrementIndex = 0;
  DayOffset = -1;
  EXPECT_EQ(IncrementalDayIndex(), 365);
  DayOffset = 32767;
  IncrementIndex = 365;
  // The sum 365 + 32767 = 33132 is cut to 16 bits before it is reduced: it becomes -32404, and
  // -32404 + 89 * 366 = 170.
  EXPECT_EQ(IncrementalDayIndex(), 170);
  // No counter was written by the calls above, since stepping does not touch the profile.
  EXPECT_EQ(StoredIncrementNum(), -1000);
}

// The counter is read through HINI_PROFILE, which also sees the system
// profile, and always written to the user profile.
TEST_F(DayIndexTest, IncrementalReadsTheSystemProfileAndWritesTheUserProfile) {
  {
    // For the length of this block the user profile is the system profile's file, so 40 lands
    // there. Afterwards the user profile has no counter of its own.
    ScopedEnv writeTheSystemProfile("USER_INI", directory.systemProfile().c_str());
    StoreIncrementNum(40);
  }
  EXPECT_EQ(IncrementalDayIndex(), 40);
  EXPECT_EQ(StoredIncrementNum(), 41);
  // The 41 now in the user profile takes precedence over the 40 still in the system profile.
  EXPECT_EQ(IncrementalDayIndex(), 41);
}

TEST_F(DayIndexTest, IncrementalIgnoresAValueOfTheWrongWidth) {
  IncrementIndex = 20;
  char oneByte = 7;
  PrfWriteProfileData(HINI_USERPROFILE, ProfileAppName, IncrementNumKey, &oneByte, 1);
  // A value that is not as wide as a SHORT is passed over and the last index, 20, is used; the 21
  // then stored replaces it at the full width.
  EXPECT_EQ(IncrementalDayIndex(), 20);
  EXPECT_EQ(StoredIncrementNum(), 21);
}

TEST_F(DayIndexTest, RandomIsSeededOncePerRunFromTheClock) {
  PmSeamSetClock([] { return time_t(1000003); });
  SHORT first = RandomDayIndex();
  EXPECT_EQ(RandomSeed, static_cast<SHORT>(1000003 & 0xFFFF));
  PmSeamSetClock([] { return time_t(5); });  // a new clock must not reseed
  SHORT second = RandomDayIndex();
  EXPECT_EQ(RandomSeed, static_cast<SHORT>(1000003 & 0xFFFF));

  // The generator is shared by the whole process, so reseeding has to wait until both draws are
  // taken; it then replays the same sequence. The casts repeat the path of the seed, cut to 16
  // bits and sign-extended, here 1000003 - 15 * 65536 = 16963.
  srand(static_cast<unsigned>(static_cast<int>(static_cast<SHORT>(1000003 & 0xFFFF))));
  EXPECT_EQ(first, rand() % 366);
  EXPECT_EQ(second, rand() % 366);
}

TEST_F(DayIndexTest, RandomSeedThatCutsToZeroSeedsAgain) {
  PmSeamSetClock([] { return time_t(65536); });
  RandomDayIndex();
  // The low 16 bits of 65536 are zero, which also stands for not seeded, so the next draw seeds
  // again, from 65545, whose low bits are 9.
  EXPECT_EQ(RandomSeed, 0);
  PmSeamSetClock([] { return time_t(65536 + 9); });
  RandomDayIndex();
  EXPECT_EQ(RandomSeed, 9);
}

TEST_F(DayIndexTest, RandomStaysInRangeAndIgnoresTheOffset) {
  PmSeamSetClock([] { return time_t(1234567); });
  Settings.QuoteMethod = QuoteMethodRandom;
  DayOffset = 500;
  DayOffsetActive = 1;
  bool seen[366] = {};
  int distinct = 0;
  for (int load = 0; load < 4000; ++load) {
    ChooseDayIndex();
    // These must stop the test on failure, because DayIndex is used as an index into seen just
    // below.
    ASSERT_GE(DayIndex, 0);
    ASSERT_LE(DayIndex, 365);
    if (!seen[DayIndex]) ++distinct;
    seen[DayIndex] = true;
  }
  // The clock never moves, so seeding on each load would repeat a single number. With 4000 even
  // draws nearly all 366 slots turn up, which leaves 300 a wide margin.
  EXPECT_GT(distinct, 300);  // each load draws afresh over the whole range
}

}  // namespace
