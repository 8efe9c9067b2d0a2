// SPDX-License-Identifier: GPL-2.0-or-later
// Pop-up menus and the request for one: WinLoadMenu and WinPopupMenu with
// the messages the owner gets (WM_INITMENU before the menu shows, WM_MENUEND
// when it closes, WM_COMMAND posted for the item chosen), items inserted and
// deleted while a submenu opens, and WM_CONTEXTMENU from button 2, the menu
// key and Shift+F10.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "pm/resource.h"
#include "pm/win.h"
#include "support/win/frame_fixture.h"
#include "win/internal.h"

namespace {

// The frame fixture's menu template (id 1) serves as the pop-up's: File
// (1000) and Options (3000) are submenus, Calendar (5800) a command.
constexpr ULONG TemplateId = 1;

// The menu is loaded for frame_, but the tests name client_ as owner when they pop it up, which
// shows which of the two windows gets the messages.
class PopupMenu : public FrameTestBase {
 protected:
  void SetUp() override {
    FrameTestBase::SetUp();
    CreateFrame();
    ShowFrameAt(50, 50, 400, 300);
    menu_ = WinLoadMenu(frame_, 0, TemplateId);
    ASSERT_NE(menu_, 0u);
    // The cast gives null unless the window's widget really is a QMenu, so the check below covers
    // the kind of widget as well as its existence.
    popup_ = qobject_cast<QMenu*>(PmWidgetOfWindow(menu_));
    ASSERT_NE(popup_, nullptr);
  }

  // Looks only at the menu's own items, not into submenus, and returns null when none matches. The
  // text must match whole, with Qt's & before the mnemonic letter.
  QAction* ActionIn(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  HWND menu_ = 0;
  QMenu* popup_ = nullptr;
};

TEST_F(PopupMenu, OwnerHearsInitMenuThenMenuEndThenTheChosenCommand) {
  EXPECT_FALSE(popup_->isVisible()) << "a loaded menu waits for WinPopupMenu";
  SetRecorderHandler([this](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
    // The owner sets the items while the menu is not yet shown.
    if (msg == WM_INITMENU) {
      EXPECT_FALSE(popup_->isVisible());
      EXPECT_EQ(HWNDFROMMP(mp2), menu_);
      // The first pair is the item and whether to search submenus, which Calendar at the top level
      // does not need; the second is the mask and the new value. The check mark is looked at again
      // once the menu is visible.
      WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(5800, FALSE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    }
    return std::nullopt;
  });
  // Drops what setting up the frame recorded, so the lists compared below hold this menu's
  // messages only.
  ClearRecorded();
  ASSERT_TRUE(WinPopupMenu(client_, client_, menu_, 30, 40, 5800, PU_SELECTITEM | PU_KEYBOARD));
  ASSERT_TRUE(PumpUntil([this] { return popup_->isVisible(); }));
  EXPECT_EQ(WinQueryWindow(menu_, QW_OWNER), client_);
  ASSERT_NE(popup_->activeAction(), nullptr) << "PU_SELECTITEM selects the item for the keyboard";
  EXPECT_EQ(popup_->activeAction()->text(), QString("&Calendar"));
  EXPECT_TRUE(popup_->activeAction()->isChecked());
  // Return chooses the active item, so this relies on PU_SELECTITEM having selected Calendar.
  // WM_COMMAND is only posted, which is why the queue is pumped before the recorder is read.
  QTest::keyClick(popup_, Qt::Key_Return);
  PumpUntilIdle();
  EXPECT_FALSE(popup_->isVisible());
  // The second parameter of WM_COMMAND tells that the command came from a menu, and that it was
  // not chosen with the pointer.
  const ULONG_PTR fromMenu = Pair(CMDSRC_MENU, FALSE);
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_INITMENU, WM_MENUEND, WM_COMMAND}),
                           {{WM_INITMENU, Via::Sent, TemplateId},
                            {WM_MENUEND, Via::Sent, TemplateId},
                            {WM_COMMAND, Via::Posted, 5800, fromMenu}}));
  EXPECT_TRUE(SameMessages(RecordedFor(frame_, {WM_INITMENU, WM_MENUEND, WM_COMMAND}), {}))
      << "the owner given to WinPopupMenu hears it, not the frame it was loaded for";
}

TEST_F(PopupMenu, OpensAtThePointOfTheParentWindow) {
  const QWidget* client = PmWidgetOfWindow(client_);
  ASSERT_TRUE(WinPopupMenu(client_, client_, menu_, 30, 40, 0, PU_NONE));
  ASSERT_TRUE(PumpUntil([this] { return popup_->isVisible(); }));
  // y counts up from the window's bottom row.
  EXPECT_EQ(popup_->pos(), client->mapToGlobal(QPoint(30, client->height() - 1 - 40)));
  // Without PU_SELECTITEM the menu opens with no item selected.
  EXPECT_EQ(popup_->activeAction(), nullptr);
  popup_->close();
}

// Covers a template id that does not exist, a menu that is a bar, and a window that is no menu at
// all. Each refusal shows in the return value: 0 from the load, FALSE from the pop-up.
TEST_F(PopupMenu, RefusesWhatIsNoPopUpMenu) {
  EXPECT_EQ(WinLoadMenu(frame_, 0, 77), 0u) << "no such template";
  EXPECT_FALSE(WinPopupMenu(client_, client_, WinWindowFromID(frame_, FID_MENU), 0, 0, 0, PU_NONE))
      << "the menu bar does not pop up";
  EXPECT_FALSE(WinPopupMenu(client_, client_, client_, 0, 0, 0, PU_NONE));
}

TEST_F(PopupMenu, ItemsInsertedWhileASubmenuOpensCanBeChosenAndDeleted) {
  QAction* file = ActionIn(popup_, "&File");
  ASSERT_NE(file, nullptr);
  QMenu* submenu = file->menu();
  ASSERT_NE(submenu, nullptr);
  HWND fileWindow = 0;
  SetRecorderHandler([&](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
    // The pop-up announces itself with the same message, so the id 1000 picks out the File
    // submenu. Its window handle is learned here, from the second parameter.
    if (msg != WM_INITMENU || SHORT1FROMMP(mp1) != 1000) return std::nullopt;
    fileWindow = HWNDFROMMP(mp2);
    // The File submenu starts with three items, counting the separator. MIT_END therefore puts
    // 7000 at index 3, which the insert returns, and position 0 then puts 7001 ahead of them all.
    MENUITEM last = {MIT_END, MIS_TEXT, 0, 7000, 0, 0};
    MENUITEM first = {0, MIS_TEXT, MIA_CHECKED, 7001, 0, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fileWindow, MM_INSERTITEM, MPFROMP(&last), MPFROMP("~Seven"))), 3);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fileWindow, MM_INSERTITEM, MPFROMP(&first), MPFROMP("~One"))), 0);
    MENUITEM nested = {MIT_END, MIS_SUBMENU | MIS_TEXT, 0, 7002, 0, 0};
    // MIT_ERROR is negative while SHORT1FROMMR gives an unsigned 16-bit value, so the result is
    // cast back to SHORT before comparing.
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(fileWindow, MM_INSERTITEM, MPFROMP(&nested), MPFROMP("x")))), MIT_ERROR)
        << "submenus are not inserted";
    return std::nullopt;
  });
  ASSERT_TRUE(WinPopupMenu(client_, client_, menu_, 10, 10, 0, PU_NONE));
  // The submenu is opened through Qt directly. The handler runs within this call, so fileWindow is
  // checked right after it without pumping.
  submenu->popup(QPoint(60, 60));
  ASSERT_NE(fileWindow, 0u);
  QStringList texts;
  for (QAction* action : submenu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  // The ~ of the inserted texts has become Qt's &, and the new items stand at both ends of the
  // template's three.
  EXPECT_EQ(texts, (QStringList{"&One", "&New\tCtrl+N", "-", "E&xit", "&Seven"}));
  EXPECT_TRUE(submenu->actions().front()->isChecked());
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(fileWindow, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 5);
  // TRUE extends the search into submenus; 7000 is not an item of menu_ itself.
  EXPECT_TRUE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(7000, TRUE), MPVOID));

  ClearRecorded();
  // The last action is the inserted "&Seven". Its command goes to client_ like that of a template
  // item, so inserting has to connect the action to the owner as well as show it.
  submenu->actions().back()->trigger();
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_COMMAND}), {{WM_COMMAND, Via::Posted, 7000}}));

  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(7000, FALSE), MPVOID))), MIT_ERROR)
      << "7000 is in a submenu: only the search finds it";
  // The result is the number of items left in the menu that held the item: five in the submenu
  // before, four now.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(7000, TRUE), MPVOID)), 4);
  EXPECT_EQ(submenu->actions().size(), 4);
  EXPECT_FALSE(WinSendMsg(menu_, MM_ISITEMVALID, MPFROM2SHORT(7000, TRUE), MPVOID));
  // A submenu item goes with its submenu's window.
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(1000, FALSE), MPVOID)), 2);
  EXPECT_FALSE(WinIsWindow(hab_, fileWindow));
  EXPECT_EQ(ActionIn(popup_, "&File"), nullptr);
  popup_->close();
}

TEST_F(PopupMenu, DestroyingTheMenuTakesItsSubmenusAlong) {
  std::vector<HWND> submenus;
  SetRecorderHandler([&](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
    if (msg == WM_INITMENU) submenus.push_back(HWNDFROMMP(mp2));
    return std::nullopt;
  });
  // Opening and closing the submenu is how the test learns its window, through WM_INITMENU. The
  // pop-up itself is never shown, so exactly one handle is collected.
  ActionIn(popup_, "&Options")->menu()->popup(QPoint(0, 0));
  ActionIn(popup_, "&Options")->menu()->close();
  ASSERT_EQ(submenus.size(), 1u);
  EXPECT_TRUE(WinDestroyWindow(menu_));
  EXPECT_FALSE(WinIsWindow(hab_, menu_));
  EXPECT_FALSE(WinIsWindow(hab_, submenus[0]));
}

// No menu is involved here: these tests feed input to the client's widget and look only at the
// request that the client window receives.
class ContextMenuRequest : public FrameTestBase {
 protected:
  void SetUp() override {
    FrameTestBase::SetUp();
    CreateFrame();
    ShowFrameAt(50, 50, 400, 300);
    widget_ = PmWidgetOfWindow(client_);
    ASSERT_NE(widget_, nullptr);
  }
  QWidget* widget_ = nullptr;
};

TEST_F(ContextMenuRequest, ButtonTwoAndTheMenuKeyPostItWithWhereAndWhence) {
  struct Row {
    QContextMenuEvent::Reason reason;
    QPoint at;
    BOOL pointer;
  };
  const Row rows[] = {{QContextMenuEvent::Mouse, QPoint(5, 7), TRUE},
                      {QContextMenuEvent::Keyboard, QPoint(20, 3), FALSE}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pointer);
    ClearRecorded();
    QContextMenuEvent event(row.reason, row.at, widget_->mapToGlobal(row.at));
    // The event is handled before sendEvent returns, yet nothing is recorded until the pump below,
    // because the message waits in the queue.
    QApplication::sendEvent(widget_, &event);
    EXPECT_TRUE(RecordedFor(client_, {WM_CONTEXTMENU}).empty()) << "posted as input is";
    PumpUntilIdle();
    // The position travels as x and y counted from the bottom row. For the point (5, 7) in a
    // client 200 pixels high, y is 200 - 1 - 7 = 192.
    const USHORT y = USHORT(widget_->height() - 1 - row.at.y());
    EXPECT_TRUE(
        SameMessages(RecordedFor(client_, {WM_CONTEXTMENU}),
                     {{WM_CONTEXTMENU, Via::Posted, Pair(USHORT(row.at.x()), y), Pair(0, USHORT(row.pointer))}}));
  }
}

TEST_F(ContextMenuRequest, ShiftF10LeftToTheDefaultProcedureAsksFromTheKeyboard) {
  struct Row {
    Qt::KeyboardModifiers modifiers;
    size_t requests;
  };
  // Shift has to be the only modifier: plain F10 asks for nothing, and neither does F10 with Ctrl
  // added to Shift.
  const Row rows[] = {{Qt::ShiftModifier, 1}, {Qt::NoModifier, 0}, {Qt::ShiftModifier | Qt::ControlModifier, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.modifiers));
    ClearRecorded();
    TypeKey(client_, Qt::Key_F10, row.modifiers);
    PumpUntilIdle();
    const std::vector<RecordedMessage> got = RecordedFor(client_, {WM_CONTEXTMENU});
    ASSERT_EQ(got.size(), row.requests);
    if (row.requests) {
      // FALSE marks a request that did not come from the pointer, as for the menu key. The
      // assertion on the size above guards the index.
      EXPECT_EQ(got[0].mp2, Pair(0, FALSE));
    }
  }
}

}  // namespace
