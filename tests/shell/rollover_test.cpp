// SPDX-License-Identifier: GPL-2.0-or-later
// The timer tick: the date label in the menu bar and the reload at a change
// of date.
#include <gtest/gtest.h>

#include "days/date_label.h"
#include "days/day_index.h"
#include "pm/prf.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

namespace {

class RolloverTest : public ProgramTest {
 protected:
  void Tick() {
    WinSendMsg(ClientWindow, WM_TIMER, MPFROMSHORT(1), MPVOID);
    PumpUntilIdle();
  }
};

TEST_F(RolloverTest, NewYearChangesTheLabelAndReloadsOnce) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
  SetClock(UtcTime(1997, 12, 31, 23, 59, 59));
  StartProgram();
  EXPECT_EQ(ItemText(CmdCalendar), "Wed Dec 31, 1997");
  EXPECT_EQ(DayIndex, 364);

  SetClock(UtcTime(1998, 1, 1, 0, 0, 0));
  Tick();
  EXPECT_EQ(ItemText(CmdCalendar), "Thu Jan 1, 1998");
  EXPECT_STREQ(DateLabel, "Thu Jan 1, 1998");
  EXPECT_EQ(DayIndex, 0);
}

// An active day offset stays in force across the change of date, so the
// title moves on with the readings; without an offset it stays the name.
TEST_F(RolloverTest, TitleFollowsTheShiftedDayAcrossTheChangeOfDate) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
  SetClock(UtcTime(2026, 12, 17, 23, 59, 59));
  StartProgram();
  char title[64];
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdDayBackward), MPVOID);
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdDayBackward), MPVOID);
  WinQueryWindowText(MainFrame, sizeof title, title);
  EXPECT_STREQ(title, "Quillday - Tue Dec 15, 2026");

  SetClock(UtcTime(2026, 12, 18, 0, 0, 0));
  Tick();
  WinQueryWindowText(MainFrame, sizeof title, title);
  EXPECT_STREQ(title, "Quillday - Wed Dec 16, 2026");
  EXPECT_EQ(DayOffset, -2);
  EXPECT_EQ(ItemText(CmdCalendar), "Fri Dec 18, 2026");

  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdNew), MPVOID);
  SetClock(UtcTime(2026, 12, 19, 0, 0, 0));
  Tick();
  WinQueryWindowText(MainFrame, sizeof title, title);
  EXPECT_STREQ(title, "Quillday");
}

TEST_F(RolloverTest, WithoutUpdateDailyOnlyTheLabelChanges) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}, {"UpdateDaily", ShortValue(0)}});
  SetClock(UtcTime(1997, 12, 31, 23, 59, 59));
  StartProgram();
  SetClock(UtcTime(1998, 1, 1, 0, 0, 0));
  Tick();
  EXPECT_EQ(ItemText(CmdCalendar), "Thu Jan 1, 1998");
  EXPECT_EQ(DayIndex, 364);
  // The date is refreshed all the same, so the next New shows the new day.
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdNew), MPVOID);
  EXPECT_EQ(DayIndex, 0);
}

TEST_F(RolloverTest, TicksWithinOneDayReloadNothing) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(2)}});  // every reload advances the counter
  SetClock(UtcTime(2026, 3, 1, 10, 0, 0));
  StartProgram();
  const SHORT shown = DayIndex;
  // A text of our own in the Calendar item stays only if no tick sets the item.
  WinSendMsg(FrameControls.Menu, MM_SETITEMTEXT, MPFROM2SHORT(CmdCalendar, FALSE), MPFROMP("untouched"));
  for (int second = 1; second <= 5; ++second) {
    SetClock(UtcTime(2026, 3, 1, 10, 0, second));
    Tick();
  }
  EXPECT_EQ(DayIndex, shown);
  EXPECT_EQ(ItemText(CmdCalendar), "untouched");
}

// Incremental shows the next slot at every load, so the counter tells how
// many loads the change of day made: one with UpdateDaily on, none with it off.
struct IncrementalRolloverRow {
  const char* name;
  SHORT updateDaily;
  SHORT shownAfter;
  friend void PrintTo(const IncrementalRolloverRow& row, std::ostream* os) { *os << row.name; }
};

class IncrementalRollover : public RolloverTest, public ::testing::WithParamInterface<IncrementalRolloverRow> {};

TEST_P(IncrementalRollover, ChangeOfDayLoadsOnceOrNotAtAll) {
  const IncrementalRolloverRow& row = GetParam();
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(2)}, {"UpdateDaily", ShortValue(row.updateDaily)}});
  const SHORT stored = 10;
  PrfWriteProfileData(HINI_USERPROFILE, "Quillday", "IncrementNum", &stored, sizeof stored);
  SetClock(UtcTime(2026, 3, 1, 23, 59, 59));
  StartProgram();
  ASSERT_EQ(DayIndex, 10);
  SetClock(UtcTime(2026, 3, 2, 0, 0, 0));
  Tick();
  Tick();
  EXPECT_EQ(DayIndex, row.shownAfter);
  SHORT counter = -1;
  ULONG size = sizeof counter;
  PrfQueryProfileData(HINI_USERPROFILE, "Quillday", "IncrementNum", &counter, &size);
  EXPECT_EQ(counter, row.shownAfter + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, IncrementalRollover,
                         ::testing::Values(IncrementalRolloverRow{"UpdateDailyOn", 1, 11},
                                           IncrementalRolloverRow{"UpdateDailyOff", 0, 10}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RolloverTest, UnderTheDateMethodAnActiveOffsetStaysInForce) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
  SetClock(UtcTime(2026, 3, 1, 23, 59, 59));  // slot 59
  StartProgram();
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(CmdDayForward), MPVOID);
  EXPECT_EQ(DayIndex, 60);
  SetClock(UtcTime(2026, 3, 2, 0, 0, 1));
  Tick();
  EXPECT_EQ(DayIndex, 61);
}

TEST_F(RolloverTest, EveryChangeOfDayWithoutPackagesShowsTheMessageOnce) {
  SetClock(UtcTime(2026, 3, 1, 23, 59, 59));
  StartProgram();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  SetClock(UtcTime(2026, 3, 2, 0, 0, 0));
  Tick();
  Tick();
  ASSERT_EQ(boxes_.calls().size(), 2u);
  EXPECT_EQ(boxes_.calls()[1].caption, "Uh oh...");
}

TEST_F(RolloverTest, AClockBefore1993ShowsNoLabelUntilItMovesOn) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  SetClock(UtcTime(1992, 6, 1));
  StartProgram();
  EXPECT_EQ(ItemText(CmdCalendar), "");
  SetClock(UtcTime(1993, 6, 1));
  Tick();
  EXPECT_EQ(ItemText(CmdCalendar), "Tue Jun 1, 1993");
}

}  // namespace
