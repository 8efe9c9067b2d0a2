// SPDX-License-Identifier: GPL-2.0-or-later
// The date label of the menu bar and its validity rule.
#include "days/date_label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "days/day_index.h"
#include "packages/settings_record.h"
#include "seams/seam.h"
#include "support/utc_time.h"

namespace {

// Pins the clock and compares the date label and window title with exact strings. ComputeDateLabel
// reads the clock itself and refreshes CurrentDate on the way, while ComputeWindowTitle works from
// the CurrentDate already held, plus DayOffset and Settings.QuoteMethod, so the title tests call
// RefreshCurrentDate first. Those values are globals shared between tests: TearDown drops only the
// clock, and a test that changes the offset or the method puts it back at its end.
class DateLabelTest : public ::testing::Test {
 protected:
  void SetClock(time_t when) {
    PmSeamSetClock([when] { return when; });
  }
  void TearDown() override { PmSeamSetClock(nullptr); }
};

TEST_F(DateLabelTest, LabelNamesDayMonthDateAndYear) {
  struct Row {
    const char* name;
    time_t when;
    const char* label;
  };
  // The lower bound is 1 January 1993: that day is labelled, while the second before it gives an
  // empty string.
  const Row rows[] = {
      {"example", UtcTime(1997, 9, 3, 8, 0, 0), "Wed Sep 3, 1997"},
      {"lastSecondOf1997", UtcTime(1997, 12, 31, 23, 59, 59), "Wed Dec 31, 1997"},
      {"firstSecondOf1998", UtcTime(1998, 1, 1, 0, 0, 0), "Thu Jan 1, 1998"},
      {"oneDigitDay", UtcTime(1998, 3, 2, 12, 0, 0), "Mon Mar 2, 1998"},
      {"firstLabelledYear", UtcTime(1993, 1, 1, 0, 0, 0), "Fri Jan 1, 1993"},
      {"sunday", UtcTime(2023, 10, 15, 12, 0, 0), "Sun Oct 15, 2023"},
      {"saturdayMay", UtcTime(2021, 5, 29, 12, 0, 0), "Sat May 29, 2021"},
      {"leapDay", UtcTime(2024, 2, 29, 12, 0, 0), "Thu Feb 29, 2024"},
      {"before1993IsEmpty", UtcTime(1992, 12, 31, 23, 59, 59), ""},
      {"epochIsEmpty", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetClock(row.when);
    // Starting from "stale" proves that the rows without a label write an empty string and do not
    // just leave the buffer alone.
    char label[DateLabelSize] = "stale";
    ComputeDateLabel(label, sizeof label);
    EXPECT_STREQ(label, row.label);
  }
}

TEST_F(DateLabelTest, ComputingTheLabelRefreshesCurrentDate) {
  SetClock(UtcTime(2001, 4, 5, 12, 0, 0));
  char label[DateLabelSize];
  ComputeDateLabel(label, sizeof label);
  EXPECT_EQ(CurrentDate.tm_year, 101);
  // tm_yday counts from 0: 5 April 2001 is day 31 + 28 + 31 + 5 = 95 of the year, so 94.
  EXPECT_EQ(CurrentDate.tm_yday, 94);
  SetClock(UtcTime(1990, 4, 5, 12, 0, 0));
  ComputeDateLabel(label, sizeof label);
  EXPECT_EQ(CurrentDate.tm_year, 90);  // refreshed even when the label is empty
  EXPECT_STREQ(label, "");
}

TEST_F(DateLabelTest, LabelIsCutToTheBufferGiven) {
  SetClock(UtcTime(1997, 9, 3, 8, 0, 0));
  char label[12];
  // The filler shows where writing stops: a size of 8 leaves room for seven characters and the
  // terminator at index 7, so index 8 must still hold 'x'.
  memset(label, 'x', sizeof label);
  ComputeDateLabel(label, 8);
  EXPECT_STREQ(label, "Wed Sep");
  EXPECT_EQ(label[8], 'x');
  ComputeDateLabel(label, 0);  // no room at all: nothing written
  EXPECT_STREQ(label, "Wed Sep");
  ComputeDateLabel(nullptr, 0);
  EXPECT_EQ(CurrentDate.tm_year, 97);
}

TEST_F(DateLabelTest, FarFutureYearFitsTheLabel) {
  SetClock(UtcTime(99999, 12, 31, 12, 0, 0));
  char label[DateLabelSize];
  ComputeDateLabel(label, sizeof label);
  // "Fri Dec 31," is 11 characters long, so the five-digit year with its space starts at index 11.
  // The whole label needs 18 bytes with its terminator.
  EXPECT_EQ(std::string(label).substr(0, 11), "Fri Dec 31,");
  EXPECT_EQ(std::string(label).substr(11), " 99999");
}

// The title names the date the shown readings belong to only while a day
// offset shifts them, counting calendar days from the last refreshed date.
TEST_F(DateLabelTest, WindowTitleNamesTheShownDayWhileAnOffsetIsActive) {
  struct Row {
    const char* name;
    time_t when;
    SHORT offset;
    const char* title;
  };
  // The last row steps back to 1937, where the label is empty, so the title drops the separator as
  // well as the date.
  const Row rows[] = {
      {"today", UtcTime(2026, 12, 17, 9, 0, 0), 0, "Quillday"},
      {"twoDaysBack", UtcTime(2026, 12, 17, 9, 0, 0), -2, "Quillday - Tue Dec 15, 2026"},
      {"intoTheNextYear", UtcTime(2026, 12, 31, 23, 59, 59), 1, "Quillday - Fri Jan 1, 2027"},
      {"backToTheLeapDay", UtcTime(2028, 3, 1, 0, 0, 0), -1, "Quillday - Tue Feb 29, 2028"},
      {"largestOffset", UtcTime(2026, 12, 17, 9, 0, 0), 32767, "Quillday - Thu Sep 3, 2116"},
      {"before1993HasNoDate", UtcTime(2026, 12, 17, 9, 0, 0), -32768, "Quillday"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetClock(row.when);
    RefreshCurrentDate();
    DayOffset = row.offset;
    char title[WindowTitleSize] = "stale";
    ComputeWindowTitle(title, sizeof title);
    EXPECT_STREQ(title, row.title);
  }
  DayOffset = 0;
}

// An Incremental step shows the next numbered slot, not another date's
// readings, so the title names no date under it; the Date method does.
TEST_F(DateLabelTest, WindowTitleNamesADateOnlyUnderTheMethodsThatReadByDate) {
  struct Row {
    const char* name;
    LONG method;
    const char* title;
  };
  const Row rows[] = {
      {"unset", QuoteMethodUnset, "Quillday - Tue Dec 15, 2026"},
      {"date", QuoteMethodDate, "Quillday - Tue Dec 15, 2026"},
      {"incremental", QuoteMethodIncremental, "Quillday"},
  };
  SetClock(UtcTime(2026, 12, 17, 9, 0, 0));
  RefreshCurrentDate();
  // Date and offset stay the same for all rows, so a difference in the title can come only from
  // the method.
  DayOffset = -2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Settings.QuoteMethod = row.method;
    char title[WindowTitleSize] = "stale";
    ComputeWindowTitle(title, sizeof title);
    EXPECT_STREQ(title, row.title);
  }
  Settings.QuoteMethod = QuoteMethodUnset;
  DayOffset = 0;
}

TEST_F(DateLabelTest, WindowTitleUsesTheLastRefreshedDateAndItsBuffer) {
  SetClock(UtcTime(2026, 12, 17, 9, 0, 0));
  RefreshCurrentDate();
  SetClock(UtcTime(2027, 6, 1, 9, 0, 0));  // not read until the next refresh
  DayOffset = -2;
  char title[16];
  memset(title, 'x', sizeof title);
  // "Quillday - " takes 11 characters, so 12 bytes end just before the date and index 12 stays
  // untouched.
  ComputeWindowTitle(title, 12);
  EXPECT_STREQ(title, "Quillday - ");
  EXPECT_EQ(title[12], 'x');
  char full[WindowTitleSize];
  ComputeWindowTitle(full, sizeof full);
  // Two days before the refreshed 17 December, although the clock already stands in June 2027.
  EXPECT_STREQ(full, "Quillday - Tue Dec 15, 2026");
  DayOffset = 0;
}

}  // namespace
