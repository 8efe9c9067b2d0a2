// SPDX-License-Identifier: GPL-2.0-or-later
// The Calendar dialog: WeekdayOf against the standard library's calendar,
// the grid of a month, stepping across years, the arrow keys' latch, and
// the keys the dialog swallows.
#include "dialogs/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "dialogs/dialog_fixture.h"
#include "resources/ids.h"

namespace {

// 0 = Sunday, by the proleptic Gregorian calendar of the standard library.
int ReferenceWeekday(int day, int month, int year) {
  // The chrono month and day types take unsigned values, hence the casts. Callers pass only days
  // that exist in their month.
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
  // The trip through sys_days turns the date into a count of days, from which the weekday follows.
  // c_encoding numbers Sunday 0 to Saturday 6, the numbering WeekdayOf is held to.
  return int(std::chrono::weekday(std::chrono::sys_days(date)).c_encoding());
}

TEST(WeekdayOf, KnownDates) {
  struct Row {
    SHORT day, month, year, weekday;
  };
  // Each row is day, month, year, weekday: {1, 1, 1994, 6} says that January 1, 1994 was a
  // Saturday. The dates include a leap day, both sides of the end of February 2000, and February
  // 1900.
  const Row rows[] = {{1, 1, 1994, 6}, {1, 3, 2000, 3},   {1, 1, 2000, 6},  {4, 7, 1776, 4},
                      {1, 1, 1601, 1}, {31, 12, 2399, 5}, {29, 2, 2024, 4}, {1, 2, 1900, 4}};
  for (const Row& row : rows) {
    EXPECT_EQ(WeekdayOf(row.day, row.month, row.year), row.weekday) << row.day << "." << row.month << "." << row.year;
  }
}

TEST(WeekdayOf, AgreesWithTheGregorianCalendarFrom1601To2399) {
  for (int year = 1601; year <= 2399; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // Days 1, 15 and 28 exist in every month, so no month length is needed here. ASSERT ends the
      // test at the first wrong date instead of reporting thousands.
      for (int day : {1, 15, 28}) {
        ASSERT_EQ(WeekdayOf(SHORT(day), SHORT(month), SHORT(year)), ReferenceWeekday(day, month, year))
            << day << "." << month << "." << year;
      }
    }
  }
}

TEST(WeekdayOf, EveryYearOfSixteenBitsGivesAColumn) {
  // Only the range is checked. A remainder in C++ takes the sign of its dividend, so years at and
  // below zero are where a weekday could come out negative and name no column.
  for (int year : {-32767, -1, 0, 1, 9999, 32767}) {
    for (SHORT month = 1; month <= 12; ++month) {
      const SHORT weekday = WeekdayOf(1, month, SHORT(year));
      EXPECT_GE(weekday, 0) << year;
      EXPECT_LE(weekday, 6) << year;
    }
  }
}

class CalendarTest : public DialogCommandTest {
 protected:
  void SetUp() override {
    DialogCommandTest::SetUp();
    StartProgram();  // the clock reads March 1, 2026, a Sunday
  }

  // RunDialog returns 0 when no dialog opened, so a command that opens nothing fails here;
  // otherwise the checks inside drive would be skipped unnoticed.
  void RunCalendar(const std::function<void(HWND)>& drive) { EXPECT_EQ(RunDialog(CmdCalendar, drive), DlgCalendar); }

  // Jumps to a month without the step buttons. The shown month and year are globals that
  // FillCalendar draws from, so both are set before the call.
  static void Show(HWND dialog, int month, int year) {
    ShownMonth = month;
    ShownYear = year;
    FillCalendar(dialog);
  }

  // Every cell as the month should show it: day d in cell 200 + first
  // weekday + d, every other cell empty.
  static void ExpectGrid(HWND dialog, int firstWeekday, int length) {
    for (int cell = CalFirstCell; cell <= CalLastCell; ++cell) {
      // For a month of 31 days that starts on Saturday (6), cell 206 gives 0 and stays empty, 207
      // gives 1, 237 gives 31, and 238 gives 32, past the end and empty again.
      const int day = cell - 200 - firstWeekday;
      const std::string expected = day >= 1 && day <= length ? std::to_string(day) : "";
      EXPECT_EQ(Text(dialog, USHORT(cell)), expected) << "cell " << cell;
    }
  }

  static void Key(HWND dialog, USHORT flags, USHORT virtualKey) {
    // Without KC_KEYUP in flags this is a press; KC_PREVDOWN marks the repeats of a key held down.
    // The character is 0, so the key is told by its virtual key code alone.
    WinSendMsg(dialog, WM_CHAR, MPFROMSH2CH(flags | KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, virtualKey));
    PumpUntilIdle();
  }
};

TEST_F(CalendarTest, OpensOnTheCurrentMonth) {
  RunCalendar([&](HWND dialog) {
    EXPECT_EQ(Text(dialog, CalTitle), "March 2026");
    EXPECT_EQ(Text(dialog, CalFirstCell), "1");
    ExpectGrid(dialog, 0, 31);
  });
}

struct MonthRow {
  // Also becomes the suffix of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  int month, year;
  const char* title;
  int length;
  friend void PrintTo(const MonthRow& row, std::ostream* os) { *os << row.name; }
};

class CalendarMonth : public CalendarTest, public ::testing::WithParamInterface<MonthRow> {};

TEST_P(CalendarMonth, GridAndTitle) {
  const MonthRow& row = GetParam();
  RunCalendar([&](HWND dialog) {
    Show(dialog, row.month, row.year);
    EXPECT_EQ(Text(dialog, CalTitle), row.title);
    // The first weekday comes from the standard library, not from WeekdayOf, so an error in
    // WeekdayOf shows up as a shifted grid.
    ExpectGrid(dialog, ReferenceWeekday(1, row.month, row.year), row.length);
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, CalendarMonth,
                         ::testing::Values(MonthRow{"SundayStart", 2, 2026, "February 2026", 28},
                                           MonthRow{"SaturdayStartEndsIn237", 8, 2026, "August 2026", 31},
                                           MonthRow{"February2000", 2, 2000, "February 2000", 29},
                                           MonthRow{"February1996", 2, 1996, "February 1996", 29},
                                           MonthRow{"February1999", 2, 1999, "February 1999", 28},
                                           MonthRow{"February2100", 2, 2100, "February 2100", 29},
                                           MonthRow{"February1900", 2, 1900, "February 1900", 29},
                                           MonthRow{"NoLeadingBlanks", 5, 1997, "May 1997", 31},
                                           MonthRow{"ShortYear", 1, 5, "January 5", 31}),
                         [](const auto& info) { return info.param.name; });

// The cell numbers are written out here, so the check does not lean on the formula in ExpectGrid.
TEST_F(CalendarTest, SaturdayStartPlacesTheFirstAndLastDays) {
  RunCalendar([&](HWND dialog) {
    Show(dialog, 8, 2026);
    EXPECT_EQ(Text(dialog, 206), "");
    EXPECT_EQ(Text(dialog, 207), "1");
    EXPECT_EQ(Text(dialog, 237), "31");
    EXPECT_EQ(Text(dialog, 238), "");
  });
}

struct StepRow {
  const char* name;
  int month, year;
  USHORT command;
  const char* title;
  friend void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }
};

class CalendarStep : public CalendarTest, public ::testing::WithParamInterface<StepRow> {};

TEST_P(CalendarStep, ButtonsStepAMonthAcrossYears) {
  RunCalendar([&](HWND dialog) {
    Show(dialog, GetParam().month, GetParam().year);
    Press(dialog, GetParam().command);
    EXPECT_EQ(Text(dialog, CalTitle), GetParam().title);
    EXPECT_TRUE(StillOpen(dialog));
  });
}

// The last two rows stand at the ends of the year range, where a step leaves the month as it was:
// a year after 32767 would not fit in 16 bits.
INSTANTIATE_TEST_SUITE_P(Rows, CalendarStep,
                         ::testing::Values(StepRow{"PreviousFromJanuary", 1, 2000, CalPreviousMonth, "December 1999"},
                                           StepRow{"NextFromDecember", 12, 1999, CalNextMonth, "January 2000"},
                                           StepRow{"NextWithinYear", 6, 2026, CalNextMonth, "July 2026"},
                                           StepRow{"NoYearAfterTheLast", 12, 32767, CalNextMonth, "December 32767"},
                                           StepRow{"NoYearBeforeTheFirst", 1, -32767, CalPreviousMonth,
                                                   "January -32767"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CalendarTest, ShorterMonthEmptiesTheCellsOfTheMissingDays) {
  RunCalendar([&](HWND dialog) {
    Press(dialog, CalPreviousMonth);  // March 2026 to February 2026, both from Sunday
    EXPECT_EQ(Text(dialog, CalTitle), "February 2026");
    // These cells held 29, 30 and 31 in March. February ends in cell 228, so filling the grid must
    // also clear what the longer month left behind.
    for (USHORT cell : {229, 230, 231}) EXPECT_EQ(Text(dialog, cell), "") << cell;
  });
}

TEST_F(CalendarTest, AHeldArrowKeyStepsOnce) {
  RunCalendar([&](HWND dialog) {
    Key(dialog, 0, VK_RIGHT);
    // A repeat arrives as another key press, told apart only by KC_PREVDOWN. Three presses without
    // a release move March to April and no further.
    Key(dialog, KC_PREVDOWN, VK_RIGHT);
    Key(dialog, KC_PREVDOWN, VK_RIGHT);
    EXPECT_EQ(Text(dialog, CalTitle), "April 2026");
    Key(dialog, KC_KEYUP, VK_RIGHT);
    Key(dialog, 0, VK_RIGHT);
    EXPECT_EQ(Text(dialog, CalTitle), "May 2026");
    // Both arrows share one latch: the right key is still down, so the left one does nothing.
    Key(dialog, 0, VK_LEFT);
    EXPECT_EQ(Text(dialog, CalTitle), "May 2026") << "the latch holds until a key is released";
    // Releasing the right key frees the latch, and two separate presses of the left key then go
    // from May through April to March.
    Key(dialog, KC_KEYUP, VK_RIGHT);
    Key(dialog, 0, VK_LEFT);
    Key(dialog, KC_KEYUP, VK_LEFT);
    Key(dialog, 0, VK_LEFT);
    EXPECT_EQ(Text(dialog, CalTitle), "March 2026");
  });
}

TEST_F(CalendarTest, EnterEscapeAndTabDoNotEndIt) {
  RunCalendar([&](HWND dialog) {
    for (USHORT key : {VK_ENTER, VK_NEWLINE, VK_ESC, VK_TAB}) {
      Key(dialog, 0, key);
      Key(dialog, KC_KEYUP, key);
    }
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(Text(dialog, CalTitle), "March 2026");
  });
  // RunDialog sets this when the dialog is still visible after drive returns, just before
  // dismissing it, so it can be read only once RunCalendar is done.
  EXPECT_TRUE(leftOpen_);
}

TEST_F(CalendarTest, TheTitleBarsCloseEndsIt) {
  RunCalendar([&](HWND dialog) {
    // The message is posted, not sent, so it waits in the queue until the pump below delivers it.
    WinPostMsg(dialog, WM_CLOSE, MPVOID, MPVOID);
    PumpUntilIdle();
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_FALSE(leftOpen_);
}

TEST_F(CalendarTest, EachOpeningStartsFromTheCurrentMonth) {
  // Leaves the dialog on April, and RunDialog then dismisses it. ShownMonth and ShownYear outlive
  // the dialog, so the second opening shows March only if opening sets them anew.
  RunCalendar([&](HWND dialog) { Press(dialog, CalNextMonth); });
  RunCalendar([&](HWND dialog) { EXPECT_EQ(Text(dialog, CalTitle), "March 2026"); });
}

}  // namespace
