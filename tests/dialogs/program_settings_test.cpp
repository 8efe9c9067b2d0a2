// SPDX-License-Identifier: GPL-2.0-or-later
// The Program Settings dialog: the controls it opens with, OK, Save (the
// profile's bytes), Cancel, and what the main window does afterwards.
#include "dialogs/program_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "dialogs/dialog_fixture.h"
#include "display/scroll.h"
#include "resources/ids.h"
#include "shell/globals.h"

namespace {

// Drives the Program Settings dialog through the main window's command and checks the three places
// a choice can reach: the global Settings, the profile on disk, and the day and layout of the main
// window. A test first calls Start, which puts packages and profile keys on disk and starts the
// program, then gives RunProgramSettings a callback that clicks controls and presses a button
// while the dialog is up. What outlasts the dialog is checked after that call returns. The ids
// here stand in the same order as the flags in OpeningRow, and one test pairs them by index, so
// change both together.
const std::vector<USHORT> OptionIds = {ProgSaveFileCheck, ProgJustifyCheck, ProgUpdateDailyCheck, ProgTopmostCheck,
                                       ProgBlankLinesCheck};

class ProgramSettingsTest : public DialogCommandTest {
 protected:
  // The packages and the profile must be on disk before StartProgram, since the settings under
  // test come from there. With no keys the tests see the defaults: the method unset, UpdateDaily 1
  // and the other four flags 0.
  void Start(const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    WriteDayPackage("VERSE.QDP", "Daily Verse", '-');
    WriteDayPackage("QUIZ.QDP", "Daily Quiz", '\\');
    WriteProgramProfile(keys);
    StartProgram();
  }

  // The callback runs while the dialog is open. RunDialog's result is compared too, so a command
  // that brings up a different dialog fails here.
  void RunProgramSettings(const std::function<void(HWND)>& drive) {
    EXPECT_EQ(RunDialog(CmdProgram, drive), DlgProgramSettings);
  }

  // BM_QUERYCHECK can also answer 2 for an indeterminate button, so the comparison is with 1 and
  // not with nonzero.
  static bool Checked(HWND dialog, USHORT id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
  }

  // Sends a click instead of setting the check state, so the button reacts as it would to a user.
  // The queue is then emptied so that anything posted by the click is handled before the next
  // step.
  static void Click(HWND dialog, USHORT id) {
    WinSendDlgItemMsg(dialog, id, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    PumpUntilIdle();
  }

  // The radio button checked, 0 when none.
  static USHORT CheckedMethod(HWND dialog) {
    for (USHORT id : {ProgDateRadio, ProgIncrementalRadio, ProgRandomRadio}) {
      if (Checked(dialog, id)) return id;
    }
    return 0;
  }
};

struct OpeningRow {
  const char* name;
  LONG quoteMethod;
  // Raw profile values, not booleans: 2 and 0xFFFF must show as checked just like 1.
  USHORT flags[5];  // SaveFile, JustifyText, UpdateDaily, Topmost, BlankLines
  USHORT radio;
  friend void PrintTo(const OpeningRow& row, std::ostream* os) { *os << row.name; }
};

class ProgramOpening : public ProgramSettingsTest, public ::testing::WithParamInterface<OpeningRow> {};

TEST_P(ProgramOpening, ControlsShowTheSettings) {
  const OpeningRow& row = GetParam();
  // The method is stored as a long and the flags as shorts, the same widths that Save writes back.
  Start({{"QuoteMethod", LongValue(row.quoteMethod)},
         {"SaveFile", ShortValue(row.flags[0])},
         {"JustifyText", ShortValue(row.flags[1])},
         {"UpdateDaily", ShortValue(row.flags[2])},
         {"Topmost", ShortValue(row.flags[3])},
         {"BlankLines", ShortValue(row.flags[4])}});
  RunProgramSettings([&](HWND dialog) {
    EXPECT_EQ(CheckedMethod(dialog), row.radio);
    for (size_t i = 0; i < OptionIds.size(); ++i) EXPECT_EQ(Checked(dialog, OptionIds[i]), row.flags[i] != 0) << i;
  });
}

// An unset method and the value 9 have no radio button of their own, and both must show as Date
// instead of leaving the group empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramOpening,
    ::testing::Values(OpeningRow{"UnsetShowsDate", QuoteMethodUnset, {0, 0, 1, 0, 0}, ProgDateRadio},
                      OpeningRow{"Random", QuoteMethodRandom, {1, 0, 0, 0, 0}, ProgRandomRadio},
                      OpeningRow{"Incremental", QuoteMethodIncremental, {0, 1, 0, 1, 0}, ProgIncrementalRadio},
                      OpeningRow{"Date", QuoteMethodDate, {1, 1, 1, 1, 1}, ProgDateRadio},
                      OpeningRow{"UnknownShowsDate", 9, {0, 0, 0, 0, 1}, ProgDateRadio},
                      OpeningRow{"AnyNonZeroIsOn", QuoteMethodDate, {2, 0, 0xFFFF, 0, 0}, ProgDateRadio}),
    [](const auto& info) { return info.param.name; });

// The clicks flip the defaults, so UpdateDaily goes from 1 to 0 while JustifyText and BlankLines
// go from 0 to 1. SaveFile and Topmost are not clicked and must stay 0. The empty profile and the
// absence of a message box are what set OK apart from Save.
TEST_F(ProgramSettingsTest, OkAppliesWithoutWritingTheProfile) {
  Start();
  RunProgramSettings([&](HWND dialog) {
    Click(dialog, ProgRandomRadio);
    Click(dialog, ProgJustifyCheck);
    Click(dialog, ProgUpdateDailyCheck);
    Click(dialog, ProgBlankLinesCheck);
    Press(dialog, DID_OK);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_EQ(Settings.QuoteMethod, QuoteMethodRandom);
  EXPECT_EQ(Settings.JustifyText, 1);
  EXPECT_EQ(Settings.UpdateDaily, 0);
  EXPECT_EQ(Settings.BlankLines, 1);
  EXPECT_EQ(Settings.SaveFile, 0);
  EXPECT_EQ(Settings.Topmost, 0);
  EXPECT_TRUE(ProfileKeys().empty());
  EXPECT_TRUE(Boxes().empty());
}

// The dialog cannot show "unset", so it opens on Date, and OK takes over what is shown even
// without a click.
TEST_F(ProgramSettingsTest, OkWithNothingTouchedTurnsUnsetIntoDate) {
  Start();
  RunProgramSettings([&](HWND dialog) { Press(dialog, DID_OK); });
  EXPECT_EQ(Settings.QuoteMethod, QuoteMethodDate);
}

TEST_F(ProgramSettingsTest, SaveWritesAllSixKeysInOrderAndConfirms) {
  Start();
  RunProgramSettings([&](HWND dialog) {
    Click(dialog, ProgIncrementalRadio);
    Click(dialog, ProgSaveFileCheck);
    Click(dialog, ProgTopmostCheck);
    Press(dialog, ProgSaveButton);
    EXPECT_FALSE(StillOpen(dialog));
    // The owner is compared in here because the dialog's handle is known only to the callback. A
    // failed ASSERT leaves just the lambda, so the size is asserted again below before Boxes()[0]
    // is read.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].owner, dialog);
  });
  // Comparing the whole list fixes the order in the profile and also rules out further keys.
  EXPECT_EQ(ProfileKeys(), (std::vector<std::string>{"JustifyText", "SaveFile", "Topmost", "BlankLines", "UpdateDaily",
                                                     "QuoteMethod"}));
  EXPECT_EQ(ProfileValue("JustifyText"), ShortValue(0));
  EXPECT_EQ(ProfileValue("SaveFile"), ShortValue(1));
  EXPECT_EQ(ProfileValue("Topmost"), ShortValue(1));
  EXPECT_EQ(ProfileValue("BlankLines"), ShortValue(0));
  EXPECT_EQ(ProfileValue("UpdateDaily"), ShortValue(1));
  EXPECT_EQ(ProfileValue("QuoteMethod"), LongValue(QuoteMethodIncremental));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Settings have been saved.");
  EXPECT_EQ(Boxes()[0].caption, "Program Settings");
  EXPECT_EQ(Boxes()[0].style, ULONG(MB_OK | MB_INFORMATION));
  EXPECT_EQ(Settings.QuoteMethod, QuoteMethodIncremental);
}

// The profile holds two keys at the start. Both values must survive the trip through the controls,
// and JustifyText, which was absent, is written with its default of 0.
TEST_F(ProgramSettingsTest, SaveWithoutChangesStillWritesAndConfirms) {
  Start({{"QuoteMethod", LongValue(QuoteMethodRandom)}, {"BlankLines", ShortValue(1)}});
  RunProgramSettings([&](HWND dialog) { Press(dialog, ProgSaveButton); });
  EXPECT_EQ(ProfileValue("QuoteMethod"), LongValue(QuoteMethodRandom));
  EXPECT_EQ(ProfileValue("BlankLines"), ShortValue(1));
  EXPECT_EQ(ProfileValue("JustifyText"), ShortValue(0));
  EXPECT_EQ(Boxes().size(), 1u);
}

// The starting method and Topmost differ from the defaults, so a Cancel that reset the settings
// would be noticed as well as one that applied the clicks.
TEST_F(ProgramSettingsTest, CancelAfterTogglingChangesNothing) {
  Start({{"QuoteMethod", LongValue(QuoteMethodIncremental)}, {"Topmost", ShortValue(1)}});
  const SETTINGS before = Settings;
  RunProgramSettings([&](HWND dialog) {
    Click(dialog, ProgRandomRadio);
    for (USHORT id : OptionIds) Click(dialog, id);
    Press(dialog, DID_CANCEL);
    EXPECT_FALSE(StillOpen(dialog));
  });
  EXPECT_EQ(Settings.QuoteMethod, before.QuoteMethod);
  EXPECT_EQ(Settings.SaveFile, before.SaveFile);
  EXPECT_EQ(Settings.JustifyText, before.JustifyText);
  EXPECT_EQ(Settings.UpdateDaily, before.UpdateDaily);
  EXPECT_EQ(Settings.Topmost, before.Topmost);
  EXPECT_EQ(Settings.BlankLines, before.BlankLines);
}

TEST_F(ProgramSettingsTest, OtherCommandsLeaveTheDialogOpen) {
  Start();
  RunProgramSettings([&](HWND dialog) {
    Press(dialog, 4711);
    EXPECT_TRUE(StillOpen(dialog));
  });
  // The callback returned without pressing a button that closes the dialog.
  EXPECT_TRUE(leftOpen_);
}

// ---- What the main window does after the dialog -----------------------------------------

struct ReactionRow {
  const char* name;
  std::vector<USHORT> clicks;
  bool newRan;         // the day offset is back at 0 (the day is read again)
  bool heightChanged;  // laid out again with the gaps between readings (when New did not run)
  friend void PrintTo(const ReactionRow& row, std::ostream* os) { *os << row.name; }
};

class ProgramReaction : public ProgramSettingsTest, public ::testing::WithParamInterface<ReactionRow> {};

// Moving one day forward makes DayOffset 1 before the dialog opens. New puts it back to 0, so the
// offset afterwards tells whether New ran.
TEST_P(ProgramReaction, TheFirstChangeThatAppliesDecides) {
  Start({{"QuoteMethod", LongValue(QuoteMethodDate)}});
  Command(CmdDayForward);
  const SHORT heightBefore = ScrollState.TextHeight;
  RunProgramSettings([&](HWND dialog) {
    for (USHORT id : GetParam().clicks) Click(dialog, id);
    Press(dialog, DID_OK);
  });
  // The main window's reaction may still be waiting in the queue when the dialog has closed.
  PumpUntilIdle();
  EXPECT_EQ(DayOffset, GetParam().newRan ? 0 : 1);
  // The height says something about the layout only if the same day is still shown, so
  // heightChanged is ignored in rows where New ran.
  if (!GetParam().newRan) {
    EXPECT_EQ(ScrollState.TextHeight != heightBefore, GetParam().heightChanged);
  }
}

// The second row changes two settings at once: the method change is enough to run New. BlankLines
// must alter the text height, whereas JustifyText alone must keep both the height and the day.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramReaction,
    ::testing::Values(ReactionRow{"MethodRunsNew", {ProgIncrementalRadio}, true, false},
                      ReactionRow{"MethodAndJustifyRunNewOnly", {ProgRandomRadio, ProgJustifyCheck}, true, false},
                      ReactionRow{"BlankLinesLaysOut", {ProgBlankLinesCheck}, false, true},
                      ReactionRow{"JustifyOnlyRepaints", {ProgJustifyCheck}, false, false},
                      ReactionRow{"SaveFileAloneDoesNothing", {ProgSaveFileCheck, ProgTopmostCheck}, false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
