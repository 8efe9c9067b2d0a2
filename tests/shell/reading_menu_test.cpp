// SPDX-License-Identifier: GPL-2.0-or-later
// The reading menu and the moves through the packages of a long day, driven
// by messages as the window system delivers them: button 2 and the keyboard
// ask for the menu, its items act on their reading only, Go to and Ctrl+Down
// and Ctrl+Up bring a package's title to the top, and a package just added
// comes into view.
#include "shell/reading_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <string>
#include <vector>

#include "display/reading_places.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "pm/pm.h"
#include "pm/prf.h"
#include "resources/ids.h"
#include "shell/globals.h"
#include "support/package_writer.h"
#include "support/program/program_fixture.h"
#include "support/win/recorder.h"

namespace {

// Each package's reading is taller than the window: six records of words.
void WriteLongPackage(const std::string& fileName, const std::string& title, char marker) {
  package_writer::Package package;
  package.Titles = {{title}};
  package.Marker = marker;
  for (int slot = 0; slot < package_writer::SlotCount; ++slot) {
    std::vector<std::string> records;
    for (int record = 0; record < 6; ++record) {
      std::string text;
      while (text.size() < 220) text += title.substr(0, 5) + " words of day " + std::to_string(slot) + " ";
      records.push_back(text);
    }
    if (marker != 0) records.back() += std::string(1, marker) + "Psalm " + std::to_string(slot % 150 + 1);
    package.Slots[slot] = records;
  }
  package_writer::WriteFile(fileName, package_writer::Build(package));
}

class ReadingMenuTest : public ProgramTest {
 protected:
  // A plan, a verse and a psalm, read by the date, besides the packages the
  // test wrote before (extra of them).
  void StartWithLongDay(size_t extra = 0) {
    WriteLongPackage("A.QDP", "Through the Bible in a Year", '~');
    WriteLongPackage("B.QDP", "King James Version", '-');
    WriteLongPackage("C.QDP", "Psalm for the Day", '|');
    WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
    StartProgram();
    ASSERT_EQ(ReadingPlaces.size(), 3 + extra);
    ASSERT_GT(ScrollState.TextHeight, 3 * ScrollState.VisibleHeight);
  }

  // The index of a package's reading; the directory search decides the order.
  static SHORT IndexOf(const char* fileName) { return ReadingOfPackage(fileName); }

  // A point of the window on the reading's first lines, when they are in view.
  static LONG YOnReading(SHORT index) {
    return ScrollState.VisibleHeight - 1 - (ReadingPlaces[size_t(index)].Top + 4 - ScrollState.PixelOffset);
  }

  // Asks for the menu as the window system does and returns it once shown.
  static QMenu* OpenMenu(bool pointer, LONG x = 0, LONG y = 0) {
    WinPostMsg(ClientWindow, WM_CONTEXTMENU, MPFROM2SHORT(x, y), MPFROM2SHORT(0, pointer ? TRUE : FALSE));
    PumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  static QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
  }

  static QAction* Item(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // Chooses an item as the user does: the menu closes and its command comes.
  static void Choose(QMenu* menu, QAction* item) {
    ASSERT_NE(item, nullptr);
    menu->setActiveAction(item);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
    PumpUntilIdle();
  }

  static std::string ClipboardText() {
    if (!WinOpenClipbrd(hab)) return "<still open>";
    const ULONG_PTR text = WinQueryClipbrdData(hab, CF_TEXT);
    std::string result = text ? reinterpret_cast<const char*>(text) : "<none>";
    WinCloseClipbrd(hab);
    return result;
  }

  static std::string StoredMarks(const char* fileName) {
    const HINI ini = PrfOpenProfile(hab, "QUILLDAY.INI");
    std::string value(64, '\0');
    ULONG size = value.size();
    if (!PrfQueryProfileData(ini, "Quillday", (std::string(fileName) + "_read").c_str(), value.data(), &size)) size = 0;
    PrfCloseProfile(ini);
    value.resize(size);
    return value;
  }

  // A point of the screen is inside the client window.
  static bool InClient(const QPoint& global) {
    RECTL rect = {};
    WinQueryWindowRect(ClientWindow, &rect);
    POINTL corners[2] = {{0, 0}, {rect.xRight, rect.yTop}};
    WinMapWindowPoints(ClientWindow, HWND_DESKTOP, corners, 2);
    RECTL screen = {};
    WinQueryWindowRect(HWND_DESKTOP, &screen);
    const LONG y = screen.yTop - 1 - global.y();
    return global.x() >= corners[0].x && global.x() < corners[1].x && y >= corners[0].y && y < corners[1].y;
  }

  // The title of the reading is at the top of the window, as near as the
  // scroll bar's steps (under 20 pixels each) allow.
  static bool TitleAtTop(SHORT index) {
    const LONG gap = ReadingPlaces[size_t(index)].Top - ScrollState.PixelOffset;
    return gap >= 0 && gap < 20;
  }
};

const QStringList PlanItems = {"Show in &Tomus", "&Mark this plan's day read", "&Copy this reading",        "-",
                               "&Go to",         "&Next package\tCtrl+Down",   "&Previous package\tCtrl+Up"};
const QStringList OtherItems = {"Show in &Tomus", "&Copy this reading",       "-",
                                "&Go to",         "&Next package\tCtrl+Down", "&Previous package\tCtrl+Up"};

TEST_F(ReadingMenuTest, ButtonTwoOpensTheMenuOfTheReadingUnderThePointer) {
  StartWithLongDay();
  // Copy verses gives each reading's part of the day.
  Command(CmdCopyVerses);
  const std::string day = ClipboardText();
  for (const char* file : {"A.QDP", "B.QDP", "C.QDP"}) {
    SCOPED_TRACE(file);
    const SHORT index = IndexOf(file);
    ASSERT_GE(index, 0);
    ShowReading(index);
    PumpUntilIdle();
    QMenu* menu = OpenMenu(true, 30, YOnReading(index));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(menu), std::string(file) == "A.QDP" ? PlanItems : OtherItems) << "only a plan has a mark";
    EXPECT_EQ(menu->activeAction(), nullptr) << "the pointer chooses, no item is selected";
    EXPECT_TRUE(InClient(menu->pos())) << "the menu opens at the pointer";
    Choose(menu, Item(menu, "&Copy this reading"));
    const std::string copied = ClipboardText();
    EXPECT_NE(day.find(copied), std::string::npos) << copied;
    EXPECT_EQ(copied.find(ReadingEntry(index)->Title), 0u);
    EXPECT_EQ(copied.find("\n\n"), copied.size() - 2) << "one reading only";
  }
}

TEST_F(ReadingMenuTest, MarkingFromTheMenuMarksThatPlanOnlyAndKeepsThePage) {
  WriteLongPackage("Z.QDP", "Through the Bible: NT", '~');
  StartWithLongDay(1);
  const SHORT plan = IndexOf("Z.QDP");
  ShowReading(plan);
  PumpUntilIdle();
  const SHORT offset = ScrollState.PixelOffset;
  QMenu* menu = OpenMenu(true, 30, YOnReading(plan));
  ASSERT_NE(menu, nullptr);
  QAction* mark = Item(menu, "&Mark this plan's day read");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isChecked());
  Choose(menu, mark);
  EXPECT_EQ(StoredMarks("A.QDP"), "") << "the other plan is left alone";
  ASSERT_EQ(StoredMarks("Z.QDP").size(), 46u);
  EXPECT_EQ(ReadingEntry(plan)->DayRead, 1);
  EXPECT_EQ(ScrollState.PixelOffset, offset) << "the page stays where it was";
  menu = OpenMenu(true, 30, YOnReading(plan));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Item(menu, "&Mark this plan's day read")->isChecked());
  Choose(menu, Item(menu, "&Mark this plan's day read"));
  EXPECT_EQ(StoredMarks("Z.QDP"), std::string(46, '\0')) << "chosen again, the day is unread";
}

TEST_F(ReadingMenuTest, TheKeyboardsMenuIsForTheReadingWithItsAttention) {
  StartWithLongDay();
  // At the top: the first reading; after Ctrl+Down, the second.
  for (SHORT expected : {SHORT(0), SHORT(1)}) {
    SCOPED_TRACE(expected);
    QMenu* menu = OpenMenu(false);
    ASSERT_NE(menu, nullptr);
    const bool plan = ReadingEntry(expected)->PlanDay >= 0;
    EXPECT_EQ(Texts(menu), plan ? PlanItems : OtherItems);
    ASSERT_NE(menu->activeAction(), nullptr) << "the keyboard starts on the first item";
    EXPECT_EQ(menu->activeAction()->text(), QString("Show in &Tomus"));
    EXPECT_TRUE(InClient(menu->pos())) << "placed at the reading's top, inside the window";
    Choose(menu, Item(menu, "&Copy this reading"));
    EXPECT_EQ(ClipboardText().find(ReadingEntry(expected)->Title), 0u);
    Command(CmdNextPackage);
  }
}

TEST_F(ReadingMenuTest, ClickingAReadingGivesItTheKeyboardWithoutScrolling) {
  StartWithLongDay();
  // The first reading at the top of the window, the second below it.
  ScrollClientToOffset(ClientWindow, ReadingPlaces[1].Top - 100);
  PumpUntilIdle();
  const SHORT offset = ScrollState.PixelOffset;
  ASSERT_EQ(ReadingWithAttention(), 0);
  const LONG y = YOnReading(1);
  ASSERT_GE(y, 0) << "the second reading starts inside the window";
  WinPostMsg(ClientWindow, WM_BUTTON1DOWN, MPFROM2SHORT(30, y), MPVOID);
  PumpUntilIdle();
  EXPECT_EQ(AttentionReading, 1);
  EXPECT_EQ(ScrollState.PixelOffset, offset) << "a click does not scroll";
  QMenu* menu = OpenMenu(false);
  ASSERT_NE(menu, nullptr);
  Choose(menu, Item(menu, "&Copy this reading"));
  EXPECT_EQ(ClipboardText().find(ReadingEntry(1)->Title), 0u) << "the keyboard's menu is the clicked reading's";
  Command(CmdNextPackage);
  EXPECT_EQ(ReadingWithAttention(), 2) << "Ctrl+Down goes on from it";
  // After New, a click on the first reading gives it the attention.
  Command(CmdNew);
  WinPostMsg(ClientWindow, WM_BUTTON1DOWN, MPFROM2SHORT(30, ScrollState.VisibleHeight - 10), MPVOID);
  PumpUntilIdle();
  EXPECT_EQ(AttentionReading, 0);
}

struct StepRow {
  const char* name;
  std::vector<USHORT> commands;
  SHORT attention;
};

TEST_F(ReadingMenuTest, CtrlDownAndCtrlUpBringTheTitlesToTheTop) {
  StartWithLongDay();
  const StepRow rows[] = {
      {"DownFromTheTop", {CmdNextPackage}, 1},
      {"DownTwice", {CmdNextPackage, CmdNextPackage}, 2},
      {"DownPastTheLastStays", {CmdNextPackage, CmdNextPackage, CmdNextPackage}, 2},
      {"UpAgain", {CmdNextPackage, CmdNextPackage, CmdPreviousPackage}, 1},
      {"UpAtTheTopStays", {CmdPreviousPackage}, 0},
  };
  for (const StepRow& row : rows) {
    SCOPED_TRACE(row.name);
    Command(CmdNew);
    for (USHORT command : row.commands) Command(command);
    EXPECT_EQ(ReadingWithAttention(), row.attention);
    EXPECT_TRUE(TitleAtTop(row.attention)) << ScrollState.PixelOffset;
  }
  // Scrolled into the middle of the second reading, Ctrl+Up goes to its own
  // title and Ctrl+Down to the third.
  for (const auto& [command, expected] : {std::pair{CmdPreviousPackage, 1}, std::pair{CmdNextPackage, 2}}) {
    Command(CmdNew);
    ScrollClientToOffset(ClientWindow, ReadingPlaces[1].Top + 100);
    WinSendMsg(ClientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(ReadingWithAttention(), 1) << "scrolling gives the attention to the reading at the top";
    Command(command);
    EXPECT_EQ(ReadingWithAttention(), expected);
    EXPECT_TRUE(TitleAtTop(SHORT(expected)));
  }
}

TEST_F(ReadingMenuTest, GoToListsThePackagesAndShowsTheOneChosen) {
  StartWithLongDay();
  QMenu* menu = OpenMenu(false);
  ASSERT_NE(menu, nullptr);
  QMenu* goTo = Item(menu, "&Go to")->menu();
  ASSERT_NE(goTo, nullptr);
  goTo->popup(menu->pos());
  QStringList expected;
  for (SHORT index = 0; index < 3; ++index)
    expected << QString("&%1 %2").arg(index + 1).arg(ReadingEntry(index)->Title);
  EXPECT_EQ(Texts(goTo), expected);
  EXPECT_TRUE(goTo->actions()[0]->isChecked()) << "the menu's own reading";
  EXPECT_FALSE(goTo->actions()[2]->isChecked());
  Choose(goTo, goTo->actions()[2]);
  PumpUntil([] { return QApplication::activePopupWidget() == nullptr; });
  EXPECT_EQ(ReadingWithAttention(), 2);
  EXPECT_TRUE(TitleAtTop(2) || ScrollState.ScrollPosition == ScrollState.ScrollRange);
  EXPECT_GT(ScrollState.PixelOffset, ReadingPlaces[1].Top);
}

TEST_F(ReadingMenuTest, BelowTheLastReadingTheMenuHasNoReadingToActOn) {
  WriteDayPackage("S.QDP", "Short Thought", '|');
  WriteProgramProfile({{"QuoteMethod", LongValue(3)}});
  StartProgram();
  ASSERT_LT(ScrollState.TextHeight, ScrollState.VisibleHeight - 20);
  QMenu* menu = OpenMenu(true, 30, 5);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Texts(menu), OtherItems);
  EXPECT_FALSE(Item(menu, "Show in &Tomus")->isEnabled());
  EXPECT_FALSE(Item(menu, "&Copy this reading")->isEnabled());
  menu->close();
  // On the reading itself both act.
  menu = OpenMenu(true, 30, YOnReading(0));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Item(menu, "Show in &Tomus")->isEnabled());
  EXPECT_TRUE(Item(menu, "&Copy this reading")->isEnabled());
  menu->close();
}

TEST_F(ReadingMenuTest, APackageJustAddedIsShownAfterTheReload) {
  StartWithLongDay();
  const SHORT index = IndexOf("C.QDP");
  ShowPackageAfterReload("C.QDP");
  Command(CmdNew);
  EXPECT_EQ(ReadingWithAttention(), index);
  EXPECT_TRUE(TitleAtTop(index) || ScrollState.ScrollPosition == ScrollState.ScrollRange);
  // Once only, and only for a package on the page.
  Command(CmdNew);
  EXPECT_EQ(ScrollState.PixelOffset, 0);
  ShowPackageAfterReload("GONE.QDP");
  Command(CmdNew);
  EXPECT_EQ(ScrollState.PixelOffset, 0);
}

}  // namespace
