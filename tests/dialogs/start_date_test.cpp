// SPDX-License-Identifier: GPL-2.0-or-later
// The Start Date dialog: PlanOffset as a month and a day, the arrow
// buttons, OK (stores only a change), the invalid-date message and Cancel.
#include "dialogs/start_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "dialogs/dialog_fixture.h"
#include "resources/ids.h"
#include "shell/globals.h"

namespace {

// Tests the conversion between a plan offset and a date, then the Start Date dialog built on it.
// An offset counts days from January 1 as 0 in a year of 365 days, so February 29 has none; the
// rows here sit at month ends, where 31 + 28 = 59 is March 1. A dialog test calls Start with a
// stored offset, steps with the arrow buttons inside RunStartDate, and afterwards compares the
// settings, the profile, the reload flag or the day shown by the main window.
TEST(PlanOffsetDate, ConvertsBothWays) {
  struct Row {
    SHORT offset;
    UCHAR month, day;
  };
  const Row rows[] = {{0, 1, 1}, {30, 1, 31}, {31, 2, 1}, {58, 2, 28}, {59, 3, 1}, {333, 11, 30}, {364, 12, 31}};
  for (const Row& row : rows) {
    UCHAR month = 0, day = 0;
    PlanOffsetToDate(row.offset, &month, &day);
    EXPECT_EQ(month, row.month) << row.offset;
    EXPECT_EQ(day, row.day) << row.offset;
    EXPECT_EQ(DateToPlanOffset(row.month, row.day), row.offset);
  }
}

// The valid range is 0 to 364. The values tried are the first one past each end, one more above,
// and both limits of a SHORT.
TEST(PlanOffsetDate, OffsetsOutsideTheYearShowJanuaryFirst) {
  for (SHORT offset : {SHORT(365), SHORT(-1), SHORT(366), SHORT(32767), SHORT(-32768)}) {
    UCHAR month = 0, day = 0;
    PlanOffsetToDate(offset, &month, &day);
    EXPECT_EQ(month, 1) << offset;
    EXPECT_EQ(day, 1) << offset;
  }
}

class StartDateTest : public DialogCommandTest {
 protected:
  void Start(SHORT planOffset) {
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}, {"PlanOffset", ShortValue(planOffset)}});
    StartProgram();
    // Starting from 1 makes the two outcomes distinct: 0 afterwards shows that the dialog cleared
    // the flag and stored nothing, and 1 shows that it set the flag again.
    ReloadRequested = 1;  // the dialog clears it when it opens
  }

  void RunStartDate(const std::function<void(HWND)>& drive) { EXPECT_EQ(RunDialog(CmdStartDate, drive), DlgStartDate); }
};

struct StepRow {
  const char* name;
  SHORT planOffset;
  std::vector<USHORT> presses;  // the last is usually OK or Cancel
  // Padded with a blank to two characters, so January is " 1".
  std::string month, day;       // shown after the presses
  // Stays at the starting value when the date is refused, cancelled or left as it was.
  SHORT planOffsetAfter;
  bool stored;   // "PlanOffset" written and ReloadRequested set
  bool refused;  // the invalid-date message was shown
  bool open;     // the dialog is still open after the presses
  friend void PrintTo(const StepRow& row, std::ostream* os) { *os << row.name; }
};

class StartDateSteps : public StartDateTest, public ::testing::WithParamInterface<StepRow> {};

TEST_P(StartDateSteps, ArrowsStepAndOkStoresOnlyAChange) {
  const StepRow& row = GetParam();
  Start(row.planOffset);
  // Kept so that a row without a change can show that the stored bytes are still the same.
  const std::string storedBefore = ProfileValue("PlanOffset");
  RunStartDate([&](HWND dialog) {
    for (USHORT id : row.presses) Press(dialog, id);
    // Read after the last press, so for a refused date these are the values that stay on show for
    // correction.
    EXPECT_EQ(Text(dialog, StartMonthField), row.month);
    EXPECT_EQ(Text(dialog, StartDayField), row.day);
    EXPECT_EQ(StillOpen(dialog), row.open);
  });
  EXPECT_EQ(Settings.PlanOffset, row.planOffsetAfter);
  EXPECT_EQ(ReloadRequested, row.stored ? 1 : 0);
  EXPECT_EQ(ProfileValue("PlanOffset"), row.stored ? ShortValue(row.planOffsetAfter) : storedBefore);
  if (!row.refused) {
    EXPECT_TRUE(Boxes().empty());
    return;
  }
  // The corrected row is both refused and stored, and must still have shown the message exactly
  // once.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "That is an invalid date. Please try again.");
  EXPECT_EQ(Boxes()[0].caption, "Oops... ");
  EXPECT_EQ(Boxes()[0].style, ULONG(MB_OK | MB_INFORMATION));
}

constexpr USHORT MonthBack = StartMonthBack, MonthForward = StartMonthForward;
constexpr USHORT DayBack = StartDayBack, DayForward = StartDayForward;

// The day arrows wrap between 1 and 31 whatever the month, so impossible dates can be reached and
// OK has to refuse them. Offset 31 is February 1: three steps back go through 31 and 30 to 29,
// which is refused. In the corrected row OK is refused at 31, and three more steps reach 28,
// stored as 31 + 27 = 58. Offset 100 is April 11, shown as May 12 after two steps, but Cancel
// keeps 100. Offset 365 shows January 1, yet an untouched OK leaves it at 365; one step forward
// stores 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartDateSteps,
    ::testing::Values(
        StepRow{"OpensOnJanuaryFirst", 0, {}, " 1", " 1", 0, false, false, true},
        StepRow{"OkUnchangedStoresNothing", 0, {DID_OK}, " 1", " 1", 0, false, false, false},
        StepRow{"OpensOnDecember31", 364, {DID_OK}, "12", "31", 364, false, false, false},
        StepRow{"OpensOnMarchFirst", 59, {DID_OK}, " 3", " 1", 59, false, false, false},
        StepRow{"MarchFirstIs59", 0, {MonthForward, MonthForward, DID_OK}, " 3", " 1", 59, true, false, false},
        StepRow{"December31Is364", 0, {MonthBack, DayBack, DID_OK}, "12", "31", 364, true, false, false},
        StepRow{"DayForwardFrom31Wraps", 30, {DayForward}, " 1", " 1", 30, false, false, true},
        StepRow{"MonthForwardFrom12Wraps", 334, {MonthForward, DID_OK}, " 1", " 1", 0, true, false, false},
        StepRow{"February29Refused", 31, {DayBack, DayBack, DayBack, DID_OK}, " 2", "29", 31, false, true, true},
        StepRow{"April31Refused", 90, {DayBack, DID_OK}, " 4", "31", 90, false, true, true},
        StepRow{"CorrectedAfterRefusal",
                31,
                {DayBack, DID_OK, DayBack, DayBack, DayBack, DID_OK},
                " 2",
                "28",
                58,
                true,
                true,
                false},
        StepRow{
            "CancelAfterStepping", 100, {MonthForward, DayForward, DID_CANCEL}, " 5", "12", 100, false, false, false},
        StepRow{"Offset365OkUnchanged", 365, {DID_OK}, " 1", " 1", 365, false, false, false},
        StepRow{"Offset365Stepped", 365, {DayForward, DID_OK}, " 1", " 2", 1, true, false, false}),
    [](const auto& info) { return info.param.name; });

// Offset 10 is January 11, and the day field must still say so after two commands the dialog does
// not act on.
TEST_F(StartDateTest, OtherCommandsAreIgnored) {
  Start(10);
  RunStartDate([&](HWND dialog) {
    Press(dialog, 998);
    Press(dialog, 4711);
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(Text(dialog, StartDayField), "11");
  });
  EXPECT_TRUE(leftOpen_);
}

// The main window is moved one day ahead first, so DayOffset is 1 until New resets it. An offset
// of 0 afterwards therefore shows that the stored change made New run.
TEST_F(StartDateTest, AStoredChangeRunsNew) {
  Start(0);
  Command(CmdDayForward);
  RunStartDate([&](HWND dialog) {
    Press(dialog, DayForward);
    Press(dialog, DID_OK);
  });
  // New may still be waiting in the queue when the dialog has closed.
  PumpUntilIdle();
  EXPECT_EQ(DayOffset, 0);
  EXPECT_EQ(DayOffsetActive, 0);
}

// The counterpart of the test above: OK without a step must not run New, so the offset of 1
// survives.
TEST_F(StartDateTest, NoChangeLeavesTheDayAlone) {
  Start(0);
  Command(CmdDayForward);
  RunStartDate([&](HWND dialog) { Press(dialog, DID_OK); });
  PumpUntilIdle();
  EXPECT_EQ(DayOffset, 1);
}

}  // namespace
