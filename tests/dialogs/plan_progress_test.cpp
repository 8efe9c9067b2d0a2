// SPDX-License-Identifier: GPL-2.0-or-later
// The Plan Progress dialog over a planted profile: the figures, the read
// days as text, the plans listed, and "Go to first unread day", which
// moves the day offset and loads that day once the dialog has ended. Also
// the Mark day read command and its menu item.
#include "dialogs/plan_progress.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>

#include "days/day_index.h"
#include "days/days_read.h"
#include "dialogs/dialog_fixture.h"
#include "packages/entry_list.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "win/internal.h"

namespace {

// A bitmap value with the plan days of the ranges [first, last] read.
std::string BitmapValue(std::initializer_list<std::pair<int, int>> ranges) {
  DAYSREAD marks = {};
  for (auto [first, last] : ranges) {
    for (int day = first; day <= last; ++day) MarkDayRead(&marks, static_cast<SHORT>(day), true);
  }
  // The length is passed explicitly because the bitmap contains zero bytes, at which a plain C
  // string would end.
  return std::string(reinterpret_cast<const char*>(marks.Bits), sizeof marks.Bits);
}

std::string StoredBitmap(const char* key) {
  const HINI ini = PrfOpenProfile(hab, ProfileFileName);
  std::string value(100, '\0');
  // The size goes in as the room in the buffer and comes back as the number of bytes stored. A
  // missing key sets it to 0, so the caller gets an empty string and not a hundred zeros.
  ULONG size = value.size();
  if (!PrfQueryProfileData(ini, ProfileAppName, key, value.data(), &size)) size = 0;
  PrfCloseProfile(ini);
  value.resize(size);
  return value;
}

bool ButtonEnabled(HWND dialog, USHORT id) {
  QWidget* widget = PmWidgetOfWindow(WinWindowFromID(dialog, id));
  // A control without a widget counts as disabled here, so a test that expects false does not
  // prove that the button exists.
  return widget && widget->isEnabled();
}

// A negative PlanDay marks an entry that shows no plan day. The first entry with 0 or more is
// returned, and null if there is none.
const PackageEntry* PlanEntry() {
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    if (entry->PlanDay >= 0) return entry;
  }
  return nullptr;
}

class PlanProgressTest : public DialogCommandTest {
 protected:
  // Plan days 0-9 and 12-19 read; 21 January shows plan day 20.
  void Start(LONG quoteMethod = QuoteMethodDate) {
    WriteDayPackage("PLAN.QDP", "Through the Bible", '~');
    // The second package is no plan. It is there to show that the dialog leaves such packages out
    // of its list.
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    WriteProgramProfile({{"QuoteMethod", LongValue(quoteMethod)}, {"PLAN.QDP_read", BitmapValue({{0, 9}, {12, 19}})}});
    // The clock is set before the start because the program works out the shown day while loading.
    // Plan days count from 0, so 21 January is day 20.
    SetClock(UtcTime(2023, 1, 21, 9, 0, 0));
    StartProgram();
  }
};

TEST_F(PlanProgressTest, ShowsTheFiguresOfAPlantedProfile) {
  Start();
  ULONG opened = RunDialog(CmdPlanProgress, [&](HWND dialog) {
    // The plan's title, its file name in the column at the right.
    EXPECT_EQ(Items(dialog, PlanList), std::vector<std::string>{"Through the Bible\tPLAN.QDP"})
        << "only plans are listed";
    EXPECT_EQ(SelectedText(dialog, PlanList), "Through the Bible\tPLAN.QDP");
    // The marks cover days 0-9 and 12-19, which is 10 + 8 = 18. The shown day 20 is unread, so the
    // run is the 8 days that end just before it. Days 10 and 11 are the two unread ones, and the
    // text counts from 1, turning 12-19 into 13-20.
    EXPECT_EQ(Text(dialog, PlanDaysReadLine), "Days read: 18 of 365");
    EXPECT_EQ(Text(dialog, PlanRunLine), "Current run: 8 days");
    EXPECT_EQ(Text(dialog, PlanUnreadLine), "Unread before the shown day: 2");
    EXPECT_EQ(Text(dialog, PlanReadDaysText), "Read: days 1-10, 13-20. Shown: day 21.");
    EXPECT_TRUE(ButtonEnabled(dialog, PlanFirstUnreadButton));
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_EQ(opened, DlgPlanProgress);
  EXPECT_FALSE(leftOpen_);
  EXPECT_EQ(DayOffset, 0) << "closing changes nothing";
}

// Two plans of the same plan from two Bibles: each is listed by its own
// title and shows its own marks, kept under its file name.
TEST_F(PlanProgressTest, EachPlanIsListedByItsTitleAndShowsItsOwnMarks) {
  WriteDayPackage("YEARKJV.QDP", "Through the Bible in a Year (KJV)", '~');
  WriteDayPackage("YEARTWEB.QDP", "Through the Bible in a Year (WEB)", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)},
                       {"YEARKJV.QDP_read", BitmapValue({{0, 4}})},
                       {"YEARTWEB.QDP_read", BitmapValue({{0, 1}})}});
  SetClock(UtcTime(2023, 1, 21, 9, 0, 0));
  StartProgram();
  RunDialog(CmdPlanProgress, [&](HWND dialog) {
    std::vector<std::string> items = Items(dialog, PlanList);
    // The order in which the dialog lists the plans is not under test, so the items are sorted
    // before the comparison.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"Through the Bible in a Year (KJV)\tYEARKJV.QDP",
                                               "Through the Bible in a Year (WEB)\tYEARTWEB.QDP"}));
    Choose(dialog, PlanList, "Through the Bible in a Year (WEB)\tYEARTWEB.QDP");
    EXPECT_EQ(Text(dialog, PlanDaysReadLine), "Days read: 2 of 365");
    // Going back to the other plan shows that the figures follow the selection each time: days 0-4
    // make 5, and days 0-1 made 2.
    Choose(dialog, PlanList, "Through the Bible in a Year (KJV)\tYEARKJV.QDP");
    EXPECT_EQ(Text(dialog, PlanDaysReadLine), "Days read: 5 of 365");
  });
}

TEST_F(PlanProgressTest, GoToFirstUnreadDayShowsItThroughTheDayOffset) {
  Start();
  RunDialog(CmdPlanProgress, [&](HWND dialog) { Press(dialog, PlanFirstUnreadButton); });
  EXPECT_FALSE(leftOpen_);
  // The button only ends the dialog with a request. The offset is changed and the day loaded while
  // the remaining messages are handled.
  PumpUntilIdle();
  // The first unread day is 10 and today is day 20, so the offset is 10 - 20 = -10, which leads
  // from 21 January to 11 January.
  EXPECT_EQ(DayOffset, -10);
  EXPECT_EQ(DayOffsetActive, 1);
  EXPECT_EQ(DayIndex, 10);
  ASSERT_NE(PlanEntry(), nullptr);
  EXPECT_EQ(PlanEntry()->PlanDay, 10);
  EXPECT_EQ(PlanEntry()->DayRead, 0);
  char title[64];
  WinQueryWindowText(MainFrame, sizeof title, title);
  EXPECT_STREQ(title, "Quillday - Wed Jan 11, 2023") << "the title names the day gone to";
}

TEST_F(PlanProgressTest, EveryDayReadLeavesNoFirstUnreadDay) {
  WriteDayPackage("PLAN.QDP", "Through the Bible", '~');
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}, {"PLAN.QDP_read", BitmapValue({{0, 364}})}});
  SetClock(UtcTime(2023, 1, 21, 9, 0, 0));
  StartProgram();
  RunDialog(CmdPlanProgress, [&](HWND dialog) {
    EXPECT_EQ(Text(dialog, PlanDaysReadLine), "Days read: 365 of 365");
    // The run is counted back from the shown day, so days 0 to 20 make 21. The days marked as read
    // after it do not lengthen it.
    EXPECT_EQ(Text(dialog, PlanRunLine), "Current run: 21 days");
    EXPECT_FALSE(ButtonEnabled(dialog, PlanFirstUnreadButton));
    // Pressing the disabled button must do nothing: the dialog stays open and the offset remains
    // 0.
    Press(dialog, PlanFirstUnreadButton);
    EXPECT_TRUE(StillOpen(dialog));
  });
  EXPECT_EQ(DayOffset, 0);
}

TEST_F(PlanProgressTest, MarkDayReadTogglesTheShownDayAndItsMenuItem) {
  Start();
  // The menu is initialised again before each look at the item, so that its attributes reflect the
  // marks as they are after the last command.
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMarkDayRead) & (MIA_DISABLED | MIA_CHECKED), 0);
  Command(CmdMarkDayRead);
  // The command marks the shown day 20, which extends the second range from 12-19 to 12-20.
  // Sending it again clears that one day and restores the planted bitmap exactly.
  EXPECT_EQ(StoredBitmap("PLAN.QDP_read"), BitmapValue({{0, 9}, {12, 20}}));
  EXPECT_EQ(PlanEntry()->DayRead, 1);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMarkDayRead) & MIA_CHECKED, MIA_CHECKED);
  Command(CmdMarkDayRead);
  EXPECT_EQ(StoredBitmap("PLAN.QDP_read"), BitmapValue({{0, 9}, {12, 19}}));
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMarkDayRead) & MIA_CHECKED, 0);
}

TEST_F(PlanProgressTest, WithoutAShownPlanBothCommandsAreDisabled) {
  Start(QuoteMethodIncremental);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMarkDayRead) & MIA_DISABLED, MIA_DISABLED);
  InitMenu(MenuSettings);
  EXPECT_EQ(ItemAttributes(CmdPlanProgress) & MIA_DISABLED, MIA_DISABLED);
  // The command is sent directly, past the disabled menu item, so the handler itself must refuse
  // when no plan day is shown.
  Command(CmdMarkDayRead);
  EXPECT_EQ(StoredBitmap("PLAN.QDP_read"), BitmapValue({{0, 9}, {12, 19}})) << "nothing was written";
}

TEST(DescribeReadDays, RangesCountedFromOne) {
  struct Row {
    const char* name;
    std::initializer_list<std::pair<int, int>> ranges;
    SHORT shown;
    std::string expected;
  };
  // Days are stored from 0 and described from 1, so the ranges 0-2, 5 and 7-9 read "1-3, 6, 8-10".
  // A single day has no dash, an empty bitmap reads "none", and a shown day of -1 leaves out the
  // sentence about it.
  const Row rows[] = {
      {"none", {}, 0, "Read: none. Shown: day 1."},
      {"single", {{4, 4}}, 9, "Read: days 5. Shown: day 10."},
      {"ranges", {{0, 2}, {5, 5}, {7, 9}}, 10, "Read: days 1-3, 6, 8-10. Shown: day 11."},
      {"toTheEnd", {{360, 364}}, 364, "Read: days 361-365. Shown: day 365."},
      {"noShownDay", {{0, 0}}, -1, "Read: days 1."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DAYSREAD marks = {};
    for (auto [first, last] : row.ranges) {
      for (int day = first; day <= last; ++day) MarkDayRead(&marks, static_cast<SHORT>(day), true);
    }
    EXPECT_EQ(DescribeReadDays(marks, row.shown), row.expected);
  }
}

}  // namespace
