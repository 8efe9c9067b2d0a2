// SPDX-License-Identifier: GPL-2.0-or-later
// Commands on the main window and the state of the menu items when a
// submenu opens.
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/entry_list.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/package_writer.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

namespace {

// Runs the started program through its commands and checks what they leave behind: menu item
// attributes, the shown day, the frame's title and controls, and the message queue at the end. A
// test writes its packages and profile first, since the start loads them, then sends commands and
// reads the program's globals or the saved day text. Item attributes are refreshed when a submenu
// opens, so InitMenu comes between the commands and ItemAttributes. Tests that vary just in input
// and expected attributes are tables of rows.
constexpr USHORT Checked = MIA_CHECKED;
constexpr USHORT Disabled = MIA_DISABLED;

class CommandsTest : public ProgramTest {
 protected:
  // A day with a quiz, a verse and a plan; SaveFile on, so every load
  // rewrites the day file.
  void StartWithPackages(LONG quoteMethod) {
    WriteDayPackage("QUIZ.QDP", "Daily Bible Quiz", '\\');
    WriteDayPackage("VERSE.QDP", "King James Version", '-');
    // The profile must be in place before StartProgram. SaveFile is what lets the tests look at
    // DayText after a command.
    WriteProgramProfile({{"QuoteMethod", LongValue(quoteMethod)}, {"SaveFile", ShortValue(1)}});
    StartProgram();
  }

  static std::string FrameTitle() {
    char title[64];
    WinQueryWindowText(MainFrame, sizeof title, title);
    return title;
  }

  // The first line of the day file, the verse title or the quiz title.
  std::string FirstTextLine() {
    const std::string text = DayText();
    const size_t first = text.find("\r\n");
    const size_t second = text.find("\r\n", first + 2);
    return text.substr(first + 2, second - first - 2);
  }
};

struct SettingsMenuRow {
  const char* name;
  LONG quoteMethod;
  std::vector<USHORT> commands;
  USHORT backward, forward, reset, startDate;  // expected attributes
  // Makes a failure show the row's name instead of its raw bytes.
  friend void PrintTo(const SettingsMenuRow& row, std::ostream* os) { *os << row.name; }
};

class SettingsMenu : public CommandsTest, public ::testing::WithParamInterface<SettingsMenuRow> {};

// The commands run one after another on the same day, so a row can build up an offset and then
// undo it.
TEST_P(SettingsMenu, ItemsFollowTheDayOffsetAndMethod) {
  StartWithPackages(GetParam().quoteMethod);
  for (USHORT command : GetParam().commands) Command(command);
  InitMenu(MenuSettings);
  EXPECT_EQ(ItemAttributes(CmdDayBackward), GetParam().backward);
  EXPECT_EQ(ItemAttributes(CmdDayForward), GetParam().forward);
  EXPECT_EQ(ItemAttributes(CmdDayReset), GetParam().reset);
  EXPECT_EQ(ItemAttributes(CmdStartDate), GetParam().startDate);
}

// A check mark shows the direction of the present offset, and Reset is enabled while there is one.
// Start date is enabled with method 3 alone. Method 1 disables both steps, yet a forward command
// sent directly still counts: Forward is then Disabled and Checked together, and Reset becomes
// available.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsMenu,
    ::testing::Values(
        SettingsMenuRow{"FreshDateMethod", 3, {}, 0, 0, Disabled, 0},
        SettingsMenuRow{"TwoBackward", 3, {CmdDayBackward, CmdDayBackward}, Checked, 0, 0, 0},
        SettingsMenuRow{"Forward", 3, {CmdDayForward}, 0, Checked, 0, 0},
        SettingsMenuRow{"BackwardThenReset", 3, {CmdDayBackward, CmdDayBackward, CmdDayReset}, 0, 0, Disabled, 0},
        SettingsMenuRow{"ForwardThenNew", 3, {CmdDayForward, CmdNew}, 0, 0, Disabled, 0},
        SettingsMenuRow{"RandomDisablesStepping", 1, {}, Disabled, Disabled, Disabled, Disabled},
        SettingsMenuRow{"RandomStillResets", 1, {CmdDayForward}, Disabled | 0, Disabled | Checked, 0, Disabled},
        SettingsMenuRow{"IncrementalNoStartDate", 2, {}, 0, 0, Disabled, Disabled},
        SettingsMenuRow{"UnsetNoStartDate", 0, {}, 0, 0, Disabled, Disabled}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandsTest, OptionsMenuWithQuizAndEntries) {
  StartWithPackages(3);
  // Turned on first, so that the item must be both enabled and checked below.
  Command(CmdShowAnswers);
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdReferences), 0);
  EXPECT_EQ(ItemAttributes(CmdShowAnswers), Checked);
  EXPECT_EQ(ItemAttributes(CmdCopyVerses), 0);
  EXPECT_EQ(ItemAttributes(CmdMorningReading), 0);
  EXPECT_EQ(ItemAttributes(CmdEveningReading), 0);
  EXPECT_EQ(ItemAttributes(CmdQuizReference), 0);
  EXPECT_EQ(ItemAttributes(CmdDailyVerse), 0);
}

TEST_F(CommandsTest, OptionsMenuWithoutQuizOrEntries) {
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
  StartProgram();  // no package: an empty day
  InitMenu(MenuOptions);
  // References stays enabled even on an empty day, unlike the items that need a quiz or an entry.
  EXPECT_EQ(ItemAttributes(CmdReferences), 0);
  EXPECT_EQ(ItemAttributes(CmdShowAnswers), Disabled);
  EXPECT_EQ(ItemAttributes(CmdQuizReference), Disabled);
  for (USHORT item : {CmdCopyVerses, CmdMorningReading, CmdEveningReading, CmdDailyVerse}) {
    EXPECT_EQ(ItemAttributes(item), Disabled) << item;
  }
}

TEST_F(CommandsTest, OptionsMenuOnADayWithoutQuiz) {
  WriteDayPackage("VERSE.QDP", "King James Version", '-');
  StartProgram();
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdShowAnswers), Disabled);
  EXPECT_EQ(ItemAttributes(CmdQuizReference), Disabled);
  // Copy verses needs an entry of some kind, not a quiz, so the verse alone enables it.
  EXPECT_EQ(ItemAttributes(CmdCopyVerses), 0);
}

// The Evening Bible reading is greyed while the plans shown have no
// evening reading; the Morning Bible reading stays on with any plan.
struct EveningMenuRow {
  const char* name;
  // An empty outer list writes no plan file at all.
  std::vector<std::vector<std::string>> plans;  // each plan's records of every day
  USHORT evening;                               // the item's expected attributes
  friend void PrintTo(const EveningMenuRow& row, std::ostream* os) { *os << row.name; }
};

class EveningMenu : public CommandsTest, public ::testing::WithParamInterface<EveningMenuRow> {};

TEST_P(EveningMenu, FollowsThePlansShown) {
  const auto& plans = GetParam().plans;
  for (size_t i = 0; i < plans.size(); ++i) {
    package_writer::Package plan;
    plan.Titles = {{"Through the Bible in a Year"}};
    // The same records fill each slot, so the result does not depend on the day the program shows.
    plan.Slots.assign(package_writer::SlotCount, plans[i]);
    package_writer::WriteFile("PLAN" + std::to_string(i) + ".QDP", package_writer::Build(plan));
  }
  // Gives the day an entry even in the row without a plan; on an empty day both reading items
  // would be disabled.
  WriteDayPackage("VERSE.QDP", "King James Version", '-');
  WriteProgramProfile({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  StartProgram();
  InitMenu(MenuOptions);
  EXPECT_EQ(ItemAttributes(CmdMorningReading), 0);
  EXPECT_EQ(ItemAttributes(CmdEveningReading), GetParam().evening);
}

// One plan with an evening part is enough to keep the item enabled, even behind a plan without
// one. Reading text after the plan's first record does not count as an evening reading. With no
// plan on the page the item stays enabled too.
INSTANTIATE_TEST_SUITE_P(
    Rows, EveningMenu,
    ::testing::Values(
        EveningMenuRow{"NoPlan", {}, 0},
        EveningMenuRow{"LabelledPlan", {{"Morning: Genesis 1-2 / Evening: Matthew 1~(day 1 of 365)"}}, 0},
        EveningMenuRow{"MadePlan", {{"Genesis 1-3~(day 1 of 365)"}}, Disabled},
        EveningMenuRow{
            "MadePlanWithText", {{"Genesis 1-3", " [Genesis 1-3] 1:1 In the beginning~(day 1 of 365)"}}, Disabled},
        EveningMenuRow{"MorningOnly", {{"Morning: Genesis 1-2~(day 1 of 365)"}}, Disabled},
        EveningMenuRow{"MadePlanBeforeALabelledOne",
                       {{"Genesis 1-3~(day 1 of 365)"}, {"Morning: Job 1 / Evening: Mark 1~(day 1 of 365)"}},
                       0}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandsTest, DayCommandsStepTheShownSlot) {
  StartWithPackages(3);  // 1 March 2026: slot 59
  // Slots count from 0: January's 31 days and February's 28 come before 1 March, so its slot is
  // 59.
  EXPECT_EQ(DayIndex, 59);
  Command(CmdDayForward);
  EXPECT_EQ(DayIndex, 60);
  EXPECT_NE(DayText().find("day 60"), std::string::npos);
  Command(CmdDayBackward);
  Command(CmdDayBackward);
  EXPECT_EQ(DayIndex, 58);
  // The offset is counted from today, not from the last shown day: one step forward and two back
  // is 1 - 2 = -1, hence slot 58.
  EXPECT_EQ(DayOffset, -1);
  Command(CmdDayReset);
  EXPECT_EQ(DayIndex, 59);
  EXPECT_EQ(DayOffset, 0);
  // Reset brings the offset to 0 but leaves the flag set; New is what clears it.
  EXPECT_EQ(DayOffsetActive, 1);
  Command(CmdNew);
  EXPECT_EQ(DayOffsetActive, 0);
}

// The frame title names the shown day while the day commands shift it; the
// menu-bar date stays today's.
TEST_F(CommandsTest, WindowTitleNamesTheShownDayUntilResetOrNew) {
  StartWithPackages(3);  // Sunday 1 March 2026
  struct Step {
    USHORT command;
    const char* title;
  };
  // The steps build on each other: the second goes back from 28 to 27 February, and the forward
  // step starts from today again because of the reset before it.
  const Step steps[] = {
      {CmdDayBackward, "Quillday - Sat Feb 28, 2026"},
      {CmdDayBackward, "Quillday - Fri Feb 27, 2026"},
      {CmdDayReset, "Quillday"},
      {CmdDayForward, "Quillday - Mon Mar 2, 2026"},
      {CmdNew, "Quillday"},
  };
  EXPECT_EQ(FrameTitle(), "Quillday");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    Command(step.command);
    EXPECT_EQ(FrameTitle(), step.title);
    EXPECT_EQ(ItemText(CmdCalendar), "Sun Mar 1, 2026");
  }
}

// Neither the step nor the reset may use up a stored number. The start shows 0 and stores 1, the
// step shows 1, the reset returns to 0, and New then takes the stored 1.
TEST_F(CommandsTest, DayResetUnderIncrementalShowsTheSameNumberAgain) {
  StartWithPackages(2);  // first load shows 0 and stores 1
  EXPECT_EQ(DayIndex, 0);
  Command(CmdDayForward);
  EXPECT_EQ(DayIndex, 1);
  Command(CmdDayReset);
  EXPECT_EQ(DayIndex, 0);
  Command(CmdNew);
  EXPECT_EQ(DayIndex, 1);
}

TEST_F(CommandsTest, ShowAnswersTogglesAndAReloadClearsIt) {
  StartWithPackages(3);
  Command(CmdShowAnswers);
  EXPECT_EQ(ShowAnswers, 1);
  Command(CmdShowAnswers);
  EXPECT_EQ(ShowAnswers, 0);
  // Turns the answers on again, so that the 0 after New comes from the reload and not from the
  // toggle before.
  Command(CmdShowAnswers);
  Command(CmdNew);
  EXPECT_EQ(ShowAnswers, 0);
}

TEST_F(CommandsTest, HideMenusTwiceRestoresTheFrame) {
  StartWithPackages(3);
  RECTL before;
  WinQueryWindowRect(MainFrame, &before);
  Command(CmdHideMenus);
  EXPECT_EQ(Settings.HideMenu, 1);
  // Hidden controls are moved under HWND_OBJECT, not destroyed, so their handles stay valid and
  // the second command can put them back under the frame.
  for (HWND control : {FrameControls.TitleBar, FrameControls.SysMenu, FrameControls.MinMax, FrameControls.Menu}) {
    EXPECT_EQ(WinQueryWindow(control, QW_PARENT), HWND_OBJECT);
  }
  Command(CmdHideMenus);
  EXPECT_EQ(Settings.HideMenu, 0);
  for (HWND control : {FrameControls.TitleBar, FrameControls.SysMenu, FrameControls.MinMax, FrameControls.Menu}) {
    EXPECT_EQ(WinQueryWindow(control, QW_PARENT), MainFrame);
  }
  RECTL after;
  WinQueryWindowRect(MainFrame, &after);
  // Compares width and height, since showing the controls again must not leave the frame larger or
  // smaller than before.
  EXPECT_EQ(after.xRight - after.xLeft, before.xRight - before.xLeft);
  EXPECT_EQ(after.yTop - after.yBottom, before.yTop - before.yBottom);
}

// The stored setting must take effect during the start itself, with no command sent.
TEST_F(CommandsTest, StartupHidesTheFrameControlsWhenHideMenuIsStored) {
  WriteDayPackage("A.QDP", "Alpha", '~');
  WriteProgramProfile({{"HideMenu", ShortValue(1)}});
  StartProgram();
  EXPECT_EQ(WinQueryWindow(FrameControls.Menu, QW_PARENT), HWND_OBJECT);
}

TEST_F(CommandsTest, DoubleClickBringsHiddenControlsBackOnly) {
  StartWithPackages(3);
  // With the controls in place a double click must change nothing; a plain toggle like
  // CmdHideMenus would hide them here.
  WinSendMsg(ClientWindow, WM_BUTTON1DBLCLK, MPFROM2SHORT(10, 10), MPVOID);
  PumpUntilIdle();
  EXPECT_EQ(Settings.HideMenu, 0);
  EXPECT_EQ(WinQueryWindow(FrameControls.Menu, QW_PARENT), MainFrame);

  Command(CmdHideMenus);
  // Now that they are hidden, the same double click restores them and clears the setting.
  WinSendMsg(ClientWindow, WM_BUTTON1DBLCLK, MPFROM2SHORT(10, 10), MPVOID);
  PumpUntilIdle();
  EXPECT_EQ(Settings.HideMenu, 0);
  EXPECT_EQ(WinQueryWindow(FrameControls.Menu, QW_PARENT), MainFrame);
}

TEST_F(CommandsTest, ExitSavesAndQuitsWithoutClose) {
  StartWithPackages(3);
  Command(CmdExit);
  QMSG message;
  // Looks at the queue without a filter and without removing anything, so WM_QUIT must be the next
  // message waiting.
  ASSERT_TRUE(WinPeekMsg(hab, &message, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.msg, ULONG(WM_QUIT));
  EXPECT_EQ(EntryList, nullptr);  // SaveSettings released the day
  // The text is still there after the entries are released, as it was saved before the program
  // quits.
  EXPECT_FALSE(DayText().empty());
}

TEST_F(CommandsTest, CloseSavesThenQuits) {
  StartWithPackages(3);
  // Closing the window must end in the same state as the Exit command: entries released and
  // WM_QUIT waiting.
  WinSendMsg(ClientWindow, WM_CLOSE, MPVOID, MPVOID);
  QMSG message;
  ASSERT_TRUE(WinPeekMsg(hab, &message, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.msg, ULONG(WM_QUIT));
  EXPECT_EQ(EntryList, nullptr);
}

TEST_F(CommandsTest, UnknownCommandDoesNothing) {
  StartWithPackages(3);
  const SHORT index = DayIndex;
  Command(4242);
  EXPECT_EQ(DayIndex, index);
  // The day must still be loaded: an unknown command may neither reload nor release it.
  EXPECT_NE(EntryList, nullptr);
}

}  // namespace
