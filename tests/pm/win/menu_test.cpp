// SPDX-License-Identifier: GPL-2.0-or-later
// Menus built from a template: texts with mnemonics and hint columns,
// attributes with and without the submenu search, WM_INITMENU before a
// submenu opens, and WM_COMMAND when an item is chosen.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstring>
#include <ostream>

#include "pm/resource.h"
#include "pm/win.h"
#include "support/win/frame_fixture.h"
#include "win/internal.h"

namespace {

// Each test gets a shown frame of 400 by 300 and looks at its menu from two sides: it sends
// messages to the window menu_ and checks the Qt actions below bar_, or it works the Qt menus and
// checks what the client received.
class Menu : public FrameTestBase {
 protected:
  void SetUp() override {
    FrameTestBase::SetUp();
    CreateFrame();
    ShowFrameAt(0, 0, 400, 300);
    // The decoration menus at indexes 1 and 2 have no items of their own, so an index shifted in
    // the fixture would make nearly every test here fail.
    menu_ = controls_[3];
    bar_ = PmWidgetOfWindow(menu_);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use bar_ without
    // checking it.
    ASSERT_NE(bar_, nullptr);
  }

  // The action of an item, searched through the bar and its submenus.
  QAction* ActionOf(const QString& text) {
    // findChildren goes down through all levels by default. The whole Qt text must match, with its
    // ampersand and any hint after the tab, and the first match wins.
    for (QAction* action : bar_->findChildren<QAction*>()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // Null means either that no item has this text or that the item opens no submenu.
  QMenu* SubmenuOf(const QString& text) {
    QAction* action = ActionOf(text);
    return action ? action->menu() : nullptr;
  }

  // Searches the submenus and returns only the bits in mask. An unknown id also gives 0, so a 0
  // alone does not prove that the item exists.
  USHORT Attr(USHORT id, USHORT mask) {
    return SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
  }

  HWND menu_ = 0;
  QWidget* bar_ = nullptr;
};

TEST_F(Menu, TemplateTextsBecomeQtTextsWithMnemonicsAndHints) {
  QStringList top;
  for (QAction* action : bar_->actions()) top << action->text();
  EXPECT_EQ(top, (QStringList{"&File", "&Options", "&Calendar"}));
  ASSERT_NE(ActionOf("&New\tCtrl+N"), nullptr) << "the text after the tab is the hint column";
  QMenu* file = SubmenuOf("&File");
  ASSERT_NE(file, nullptr);
  // The separator is an action too, so it counts among the three and sits at index 1.
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_FALSE(ActionOf("&Calendar")->menu()) << "a level-0 text item is a command of the bar";
}

TEST_F(Menu, SetItemTextTurnsTildeIntoTheMnemonicAndDoublesAmpersands) {
  EXPECT_TRUE(WinSendMsg(menu_, MM_SETITEMTEXT, MPFROM2SHORT(1100, FALSE), MPFROMP("~Tom & Jerry")) == MRESULT(0))
      << "1100 is inside File: without the search flag it is not found";
  EXPECT_TRUE(WinSendMsg(menu_, MM_SETITEMTEXT, MPFROM2SHORT(1100, TRUE), MPFROMP("~Tom & Jerry")));
  // Qt reads a single ampersand as the mnemonic mark, so the tilde becomes one and the literal
  // ampersand must be doubled to show as itself.
  EXPECT_NE(ActionOf("&Tom && Jerry"), nullptr);
  char text[64];
  // In this message the second short is the buffer size, not a search flag, yet 1100 is found
  // inside its submenu. The 12 counts the tilde but not the closing zero.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(1100, sizeof text), MPFROMP(text))), 12u);
  EXPECT_STREQ(text, "~Tom & Jerry");
  char small[5];
  // Five bytes hold four characters and the closing zero, so the text is cut to "~Tom" and the
  // answer is the length copied, not the full 12.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(1100, sizeof small), MPFROMP(small))), 4u);
  EXPECT_STREQ(small, "~Tom");
}

// Item 5800 lies on the bar itself, so it is found with the search flag off, unlike 1100 above.
TEST_F(Menu, CalendarItemOfTheBarTakesTheDateWithoutSearching) {
  EXPECT_TRUE(WinSendMsg(menu_, MM_SETITEMTEXT, MPFROM2SHORT(5800, FALSE), MPFROMP("Wed Sep 3, 1997")));
  EXPECT_EQ(bar_->actions().back()->text(), QString("Wed Sep 3, 1997"));
}

// One row sets value under mask and reads it back; found is the expected outcome of both messages.
struct AttrCase {
  const char* name;
  USHORT id;
  bool search;
  USHORT mask, value;
  bool found;
  friend void PrintTo(const AttrCase& row, std::ostream* os) { *os << row.name; }
};

class MenuAttr : public Menu, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(MenuAttr, SetAndQueryFollowTheSearchFlag) {
  const AttrCase& row = GetParam();
  const MRESULT set = WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(row.id, row.search),
                                 MPFROM2SHORT(row.mask, row.value));
  EXPECT_EQ(set != MRESULT(0), row.found);
  const MRESULT query = WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(row.id, row.search), MPFROMSHORT(row.mask));
  // An item that is not found reads as 0, just like a cleared attribute, so only the answer to the
  // set message tells the two apart.
  EXPECT_EQ(SHORT1FROMMR(query), row.found ? row.value : 0);
}

// Item 5300 appears with and without the search, so that only the flag can explain the different
// outcome. The row names become part of the test names and must therefore be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, MenuAttr,
    ::testing::Values(AttrCase{"BarItemDisabled", 5800, false, MIA_DISABLED, MIA_DISABLED, true},
                      AttrCase{"SubmenuItemNeedsTheSearch", 5300, false, MIA_DISABLED, MIA_DISABLED, false},
                      AttrCase{"SubmenuItemDisabled", 5300, true, MIA_DISABLED, MIA_DISABLED, true},
                      AttrCase{"TwoLevelsDownChecked", 5210, true, MIA_CHECKED, MIA_CHECKED, true},
                      AttrCase{"UnknownId", 4242, true, MIA_DISABLED, MIA_DISABLED, false}),
    [](const ::testing::TestParamInfo<AttrCase>& info) { return info.param.name; });

TEST_F(Menu, AttributesShowOnTheQtActions) {
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5300, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5210, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  QAction* answers = ActionOf("&Show answers\tCtrl+A");
  EXPECT_TRUE(answers->isChecked());
  EXPECT_FALSE(ActionOf("&Morning Bible reading")->isEnabled());
  // The mask picks the bit and the value 0 clears it; leaving the bit out of the mask would leave
  // the check as it was.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5300, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
  EXPECT_FALSE(answers->isChecked());
  EXPECT_FALSE(answers->isCheckable()) << "an unchecked item shows no check box";
  // Only the bits of the mask change.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5210, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED | MIA_DISABLED));
  EXPECT_EQ(Attr(5210, MIA_CHECKED | MIA_DISABLED), MIA_CHECKED | MIA_DISABLED);
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5210, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  // Only MIA_DISABLED was in the last mask, so the check set just before survives: checked and
  // disabled, less disabled, leaves checked.
  EXPECT_EQ(Attr(5210, MIA_CHECKED | MIA_DISABLED), MIA_CHECKED);
}

TEST_F(Menu, ItemIsValidOnlyWhenItAndItsSubmenusAreEnabled) {
  EXPECT_TRUE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(5210, TRUE), MPVOID));
  // Id 1 is the "Concordance Links" submenu that holds 5210. Disabling it makes 5210 invalid
  // although the item's own attributes are untouched, while 5300 lies outside that submenu and
  // stays valid.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(1, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  EXPECT_FALSE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(5210, TRUE), MPVOID));
  EXPECT_TRUE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(5300, TRUE), MPVOID));
  EXPECT_FALSE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(4242, TRUE), MPVOID));
}

TEST_F(Menu, InitMenuReachesTheClientBeforeEachSubmenuOpens) {
  QMenu* options = SubmenuOf("&Options");
  QMenu* links = SubmenuOf("Concordance &Links");
  ASSERT_NE(options, nullptr);
  ASSERT_NE(links, nullptr);
  // WM_INITMENU is sent, so this handler runs inside popup(), before the menu is on the screen.
  // That is the moment at which a program can still change items unseen.
  SetRecorderHandler([this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
    // The client sets the menu state while the submenu is not yet shown.
    if (msg == WM_INITMENU && SHORT1FROMMP(mp1) == 3000) {
      EXPECT_FALSE(PmWidgetOfWindow(HWNDFROMMP(mp2))->isVisible());
      WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5300, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    }
    return std::nullopt;
  });
  ClearRecorded();
  options->popup(QPoint(10, 10));
  links->popup(QPoint(20, 20));
  // Nothing pumps the queue between popup() and this line, so a posted message would not have
  // arrived yet. The ids 3000 and 1 name the submenus in the order they were opened.
  const std::vector<RecordedMessage> got = RecordedFor(client_, {WM_INITMENU});
  EXPECT_TRUE(SameMessages(got, {{WM_INITMENU, Via::Sent, 3000}, {WM_INITMENU, Via::Sent, 1}}));
  // The lines below index got, so a wrong count has to end the test here.
  ASSERT_EQ(got.size(), 2u);
  const HWND optionsWindow = HWNDFROMMP(MPARAM(got[0].mp2));
  EXPECT_EQ(PmWidgetOfWindow(optionsWindow), options);
  EXPECT_EQ(WinQueryWindowUShort(optionsWindow, QWS_ID), 3000);
  EXPECT_EQ(WinQueryWindow(optionsWindow, QW_OWNER), menu_);
  EXPECT_EQ(PmWidgetOfWindow(HWNDFROMMP(MPARAM(got[1].mp2))), links);
  // The item was disabled only by the handler, so this shows that a change made during WM_INITMENU
  // reaches the Qt action.
  EXPECT_FALSE(ActionOf("&Show answers\tCtrl+A")->isEnabled());
  // The submenu's own window answers for its items.
  EXPECT_TRUE(WinSendMsg(optionsWindow, MM_SETITEMTEXT, MPFROM2SHORT(5100, FALSE), MPFROMP("~Refs")));
  options->close();
  links->close();
}

TEST_F(Menu, ChoosingAnItemPostsWmCommandToTheClient) {
  // A checkable QAction flips its own state when triggered. The item is checked first so that the
  // last line of the test can show that the mark stayed.
  WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5300, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
  ClearRecorded();
  ActionOf("E&xit")->trigger();
  // This item has no submenu and sits on the bar, yet it must give the same kind of command as an
  // item inside a menu.
  ActionOf("&Calendar")->trigger();
  ActionOf("&Show answers\tCtrl+A")->trigger();
  EXPECT_TRUE(RecordedFor(client_, {WM_COMMAND}).empty()) << "posted, not sent";
  PumpUntilIdle();
  const ULONG_PTR fromMenu = Pair(CMDSRC_MENU, FALSE);
  // Posted messages arrive in the order of the three triggers, and mp1 carries the item's id.
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_COMMAND}), {{WM_COMMAND, Via::Posted, 1900, fromMenu},
                                                                {WM_COMMAND, Via::Posted, 5800, fromMenu},
                                                                {WM_COMMAND, Via::Posted, 5300, fromMenu}}));
  EXPECT_TRUE(ActionOf("&Show answers\tCtrl+A")->isChecked()) << "the program, not Qt, decides the check";
}

TEST_F(Menu, FrameDecorationMenusHaveNoItems) {
  // Item 1900 exists, but in the menu bar. Even with the search flag a menu window answers only
  // for items below itself.
  EXPECT_FALSE(WinSendMsg(controls_[1], MM_SETITEMATTR, MPFROM2SHORT(1900, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
  EXPECT_FALSE(WinSendMsg(controls_[2], MM_ISITEMVALID, MPFROM2SHORT(1900, TRUE), MPVOID));
}

TEST_F(Menu, SubmenuWindowsGoWithTheFrame) {
  std::vector<HWND> submenus;
  // The handle of a submenu's window is learned from mp2 of WM_INITMENU, which is why the menu has
  // to be opened once.
  SetRecorderHandler([&](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
    if (msg == WM_INITMENU) submenus.push_back(HWNDFROMMP(mp2));
    return std::nullopt;
  });
  SubmenuOf("&File")->popup(QPoint(0, 0));
  SubmenuOf("&File")->close();
  ASSERT_EQ(submenus.size(), 1u);
  // Closing the popup only hides it; its window stays until the frame is destroyed, which then
  // takes the menu bar's window and the submenu's along.
  EXPECT_TRUE(WinIsWindow(hab_, submenus[0]));
  WinDestroyWindow(frame_);
  EXPECT_FALSE(WinIsWindow(hab_, menu_));
  EXPECT_FALSE(WinIsWindow(hab_, submenus[0]));
}

// The rows of the menu bar now shown, top first.
std::vector<QMenuBar*> ShownRows(QWidget* bar) {
  std::vector<QMenuBar*> rows;
  // The bar is a plain widget with one QMenuBar per row as a direct child. Hidden rows are skipped
  // because they take no part in the present layout.
  for (QMenuBar* row : bar->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
    if (row->isVisible()) rows.push_back(row);
  }
  // The order of child objects says nothing about their place, so the rows are sorted by height on
  // the bar.
  std::sort(rows.begin(), rows.end(), [](QMenuBar* a, QMenuBar* b) { return a->y() < b->y(); });
  return rows;
}

// The number of rows is a lower bound, not an exact figure, because the width of the texts depends
// on the font.
struct MenuWidth {
  const char* name;
  LONG cx;
  size_t minRows;  // at least this many rows at this width
};

// Rows print as their names in test output.
void PrintTo(const MenuWidth& row, std::ostream* out) { *out << row.name; }

class MenuWrap : public Menu, public ::testing::WithParamInterface<MenuWidth> {};

// With a long date on the bar, narrow frames wrap the items onto further
// rows: every item keeps a place on a row (none goes into an overflow
// button), in the bar's order, and the client starts below the last row.
// At 90 pixels the date is wider than the bar and has a row of its own.
TEST_P(MenuWrap, EveryItemStaysOnTheBarInItsOrder) {
  const MenuWidth& row = GetParam();
  // The long date is set before the frame gets its width, so the layout that is measured already
  // includes it.
  WinSendMsg(menu_, MM_SETITEMTEXT, MPFROM2SHORT(5800, FALSE), MPFROMP("Wednesday, September 30, 2026"));
  ShowFrameAt(0, 0, row.cx, 300);
  const std::vector<QMenuBar*> rows = ShownRows(bar_);
  ASSERT_GE(rows.size(), row.minRows);
  QList<QAction*> shown;
  int bottom = 0;
  for (QMenuBar* menuRow : rows) {
    EXPECT_EQ(menuRow->y(), bottom) << "rows follow each other without a gap";
    // QRect::bottom() is the last pixel inside the rectangle. A row at 0 with height 20 has bottom
    // 19, and the next row must start at 20.
    bottom = menuRow->geometry().bottom() + 1;
    EXPECT_FALSE(menuRow->actions().isEmpty());
    for (QAction* action : menuRow->actions()) {
      const QRect place = menuRow->actionGeometry(action);
      EXPECT_FALSE(place.isEmpty()) << action->text().toStdString() << " is not shown on its row";
      // Only an item wider than the bar, alone on its row, is cut.
      if (menuRow->actions().size() > 1) {
        EXPECT_LE(place.right(), menuRow->width()) << action->text().toStdString();
      }
      shown.append(action);
    }
  }
  // The lists compare QAction pointers, so the rows must share the bar's own actions, and a lost,
  // doubled or reordered item fails here.
  EXPECT_EQ(shown, bar_->actions());
  EXPECT_EQ(bar_->height(), bottom);
  EXPECT_EQ(PmWidgetOfWindow(client_)->y(), bar_->geometry().bottom() + 1) << "the client starts below the bar";
}

// The bar has three items, so three rows at 90 pixels means one item on each row.
INSTANTIATE_TEST_SUITE_P(Widths, MenuWrap,
                         ::testing::Values(MenuWidth{"Wide", 600, 1}, MenuWidth{"Narrow", 250, 2},
                                           MenuWidth{"VeryNarrow", 90, 3}),
                         [](const ::testing::TestParamInfo<MenuWidth>& info) { return info.param.name; });

TEST_F(Menu, ALongerDateThatNeedsAnotherRowLaysTheFrameOutAgain) {
  ShowFrameAt(0, 0, 250, 300);
  // The frame keeps its size from here on, so any further row can come only from the longer text.
  const size_t before = ShownRows(bar_).size();
  WinSendMsg(menu_, MM_SETITEMTEXT, MPFROM2SHORT(5800, FALSE), MPFROMP("Wednesday, September 30, 2026 and more"));
  // The new layout may wait in the event queue, so the queue is run empty before rows and client
  // are measured.
  PumpUntilIdle();
  EXPECT_GT(ShownRows(bar_).size(), before);
  EXPECT_EQ(PmWidgetOfWindow(client_)->y(), bar_->geometry().bottom() + 1);
}

// A damaged template (an item deeper than its place allows, no text) still
// gives a menu of the sound items.
const PMMENUITEM DamagedItems[] = {
    {0, MIS_SUBMENU | MIS_TEXT, 0, 10, "~A"},
    {1, MIS_TEXT, 0, 11, "One"},
    {3, MIS_TEXT, 0, 12, "Too deep"},
    {1, MIS_TEXT, 0, 13, nullptr},
    {0, MIS_TEXT, 0, 14, "~B"},
};
// The leading 1 is the id that the WinCreateStdWindow call below asks for, and the 5 is the number
// of rows in DamagedItems; both must be kept in step.
const PMMENU DamagedMenus[] = {{1, 850, DamagedItems, 5}};
const PMRESOURCES DamagedResources = {DamagedMenus, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

TEST(MenuTemplate, DamagedTemplateKeepsTheSoundItems) {
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(RegisterRecorderClass(hab));
  // The resources must be in place before the frame is created, because FCF_MENU builds the menu
  // during that call.
  PmUseProgramResources(&DamagedResources);
  ULONG flags = FCF_TITLEBAR | FCF_MENU;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, RecorderClass, "x", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  HWND menu = WinWindowFromID(frame, FID_MENU);
  EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(11, TRUE), MPVOID));
  // Item 12 claims level 3 right after a level 1 item, with no submenu at level 2 to hold it, so
  // it is dropped. Item 13 only lacks a text and stays, and 14 still lands on the bar, where it is
  // found without the search.
  EXPECT_FALSE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(12, TRUE), MPVOID));
  EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(13, TRUE), MPVOID));
  EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(14, FALSE), MPVOID));
  // Ends the use of the damaged table, so that later tests in this process do not build their
  // menus from it.
  PmUseProgramResources(nullptr);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

}  // namespace
