// SPDX-License-Identifier: GPL-2.0-or-later
// The main window as the user meets it: the menu bar's items as loaded by
// the frame, and the timer tick that keeps the window on top.
#include <gtest/gtest.h>

#include <vector>

#include "packages/entry_list.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

namespace {

// Checks the frame window in three ways: the texts and attributes of its menu items, the entries
// of its accelerator table, and its place in the window order after a timer tick. The menu and the
// table are read without starting the program, as the frame and its resources are enough for them.
// The tick test writes a package, starts the program and lays a second window over the frame, then
// compares the order of the two. Expected values stand in local tables, and SCOPED_TRACE names the
// row or index that failed.
class ClientWindowTest : public ProgramTest {};

// The top-level window with no sibling above it.
bool OnTop(HWND window) { return WinQueryWindow(window, QW_PREV) == 0; }

TEST_F(ClientWindowTest, MenuBarItemsCarryTheirTextsAndStartEnabledAndUnchecked) {
  struct Row {
    USHORT id;
    const char* text;
  };
  const Row rows[] = {
      {MenuFile, "~File"},
      {CmdNew, "~New\tCtrl+N"},
      {CmdExit, "E~xit"},
      {MenuSettings, "~Settings"},
      {CmdPackages, "Pac~kages...\tCtrl+K"},
      {CmdProgram, "Pro~gram...\tCtrl+G"},
      {CmdStartDate, "Start ~date...\tCtrl+D"},
      {CmdGetPackages, "G~et packages..."},
      {CmdDayBackward, "Day ~backward\tCtrl+left"},
      {CmdDayForward, "Day ~forward\tCtrl+right"},
      {CmdDayReset, "Day ~reset\tCtrl+home"},
      {MenuOptions, "~Options"},
      {CmdReferences, "~References...\tCtrl+R"},
      {MenuConcordanceLinks, "Concordance ~Links"},
      {CmdMorningReading, "~Morning Bible reading"},
      {CmdEveningReading, "~Evening Bible reading"},
      {CmdQuizReference, "Bible ~quiz reference"},
      {CmdDailyVerse, "~Daily verse"},
      {CmdShowAnswers, "~Show answers\tCtrl+A"},
      {CmdCopyVerses, "~Copy verses\tCtrl+C"},
      {CmdHideMenus, "~Hide menus\tCtrl+M"},
      {MenuHelp, "~Help"},
      {CmdHelpIndex, "Help ~index\tCtrl+H"},
      {CmdUsingHelp, "~Using help"},
      {CmdPackageInfo, "Pac~kage information"},
      {CmdProductInfo, "~Product information"},
  };
  // Only the frame is made; LoadSettings, which puts the date on the
  // calendar item, has not run.
  const HWND menu = WinWindowFromID(MainFrame, FID_MENU);
  // Stops here without a menu, since the queries below would otherwise be sent to a null window
  // handle.
  ASSERT_NE(menu, 0u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // The buffer starts empty for each row, so a query that writes nothing compares as "" and
    // fails instead of passing on the previous row's text.
    char text[64] = "";
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(row.id, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, row.text);
    // TRUE makes the search go into the submenus, so one handle, the menu bar's, reaches items at
    // any depth. The mask limits the answer to the two bits of interest: 0 means enabled and
    // unchecked at once.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(row.id, TRUE),
                                      MPFROMSHORT(MIA_CHECKED | MIA_DISABLED))),
              0);
  }
  char calendar[64] = "";
  WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(CmdCalendar, sizeof calendar), MPFROMP(calendar));
  EXPECT_STREQ(calendar, "~Calendar");
}

// Ctrl with a letter comes as two entries, the lower-case letter first; the
// function and cursor keys as one each, in the frame's table of id 1.
TEST_F(ClientWindowTest, AcceleratorTableOfTheFrame) {
  struct Key {
    USHORT fs;
    USHORT key;
    USHORT cmd;
  };
  const Key letters[] = {
      {0, 'a', CmdShowAnswers}, {0, 'c', CmdCopyVerses}, {0, 'd', CmdStartDate}, {0, 'e', CmdMarkDayRead},
      {0, 'g', CmdProgram},     {0, 'h', CmdHelpIndex},  {0, 'k', CmdPackages},  {0, 'm', CmdHideMenus},
      {0, 'n', CmdNew},         {0, 'r', CmdReferences},
  };
  const Key keys[] = {
      {AF_VIRTUALKEY, VK_F3, CmdExit},
      {AF_VIRTUALKEY, VK_F4, CmdNew},
      {AF_VIRTUALKEY | AF_ALT, VK_F4, CmdExit},
      {AF_VIRTUALKEY, VK_F7, CmdPackages},
      {AF_VIRTUALKEY, VK_F8, CmdProgram},
      {AF_VIRTUALKEY, VK_F9, CmdReferences},
      {AF_VIRTUALKEY | AF_CONTROL, VK_HOME, CmdDayReset},
      {AF_VIRTUALKEY | AF_CONTROL, VK_LEFT, CmdDayBackward},
      {AF_VIRTUALKEY | AF_CONTROL, VK_RIGHT, CmdDayForward},
      {AF_VIRTUALKEY | AF_CONTROL, VK_DOWN, CmdNextPackage},
      {AF_VIRTUALKEY | AF_CONTROL, VK_UP, CmdPreviousPackage},
  };
  // Built in the order of the resource, letters in pairs and then the other keys, because the
  // comparison below goes by index.
  std::vector<Key> expected;
  for (const Key& letter : letters) {
    expected.push_back({AF_CHAR | AF_CONTROL, letter.key, letter.cmd});
    // Turns the letter into its capital: for 'c' this is 99 - 97 + 65 = 67, which is 'C'.
    expected.push_back({AF_CHAR | AF_CONTROL, USHORT(letter.key - 'a' + 'A'), letter.cmd});
  }
  expected.insert(expected.end(), std::begin(keys), std::end(keys));

  const PMACCELTABLE* table = PmFindAccelTable(1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->codepage, 850);
  // Ten letters give 20 entries and the other keys 11, so 31 in all. A different count must stop
  // the test, or the loop could read past the end of the table.
  ASSERT_EQ(table->count, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table->entries[i].fs, expected[i].fs);
    EXPECT_EQ(table->entries[i].key, expected[i].key);
    EXPECT_EQ(table->entries[i].cmd, expected[i].cmd);
  }
}

TEST_F(ClientWindowTest, TimerTickRaisesTheWindowOnlyWhenTopmost) {
  struct Row {
    const char* name;
    SHORT topmost;
    // Expected for the frame after the tick; the cover must be the opposite.
    bool frameOnTop;
  };
  const Row rows[] = {
      {"topmost: back on top", 1, true},
      {"not topmost: stays covered", 0, false},
  };
  WriteDayPackage("A.QDP", "Alpha", '~');
  StartProgram();
  ASSERT_TRUE(RegisterRecorderClass(hab));
  const HWND cover = CreateRecorder(HWND_DESKTOP, 7, WS_VISIBLE, 0, 0, 0, 200, 200);
  ASSERT_NE(cover, 0u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set in the running program's settings, so both cases run in one start.
    Settings.Topmost = USHORT(row.topmost);
    // Covers the frame afresh for each row, as the first row ends with the frame on top. With
    // SWP_ZORDER alone the zero position and size are ignored.
    WinSetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    ASSERT_TRUE(OnTop(cover));
    // Sends the tick directly, so the test does not wait for a real timer.
    WinSendMsg(ClientWindow, WM_TIMER, MPFROMSHORT(1), MPVOID);
    PumpUntilIdle();
    EXPECT_EQ(OnTop(MainFrame), row.frameOnTop);
    EXPECT_EQ(OnTop(cover), !row.frameOnTop);
  }
  WinDestroyWindow(cover);
}

}  // namespace
