// SPDX-License-Identifier: GPL-2.0-or-later
// The standard frame: its controls and their ids, the client's messages,
// layout, hiding and restoring the frame controls, placement as the program
// saves it, the user's close, and the keys and wheel the frame turns into
// scrolling.
#include <QGuiApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "pm/win.h"
#include "seams/seam.h"
#include "support/win/frame_fixture.h"
#include "win/internal.h"

namespace {

// Checks the standard frame, mostly by comparing three views of it: the PM windows and their
// coordinates counted from the bottom, the Qt widgets with theirs counted from the top, and the
// messages recorded at the client. A test creates the frame hidden with CreateFrame, places and
// shows it with ShowFrameAt, and often clears the record before the step it is about. Decorations
// links the outer rectangle the program gives to the smaller area Qt lays out.
class Frame : public FrameTestBase {
 protected:
  // The desktop's decorations around the frame's own area (none while
  // frameless); the frame's rectangle includes them.
  QMargins Decorations() {
    QWidget* widget = PmWidgetOfWindow(frame_);
    // Until the native window exists there is no handle to ask, and the margins count as none.
    if (!widget->windowHandle() || (widget->windowFlags() & Qt::FramelessWindowHint)) return QMargins();
    return widget->windowHandle()->frameMargins();
  }
};

TEST_F(Frame, CreatesItsControlsWithTheirIdsAndTheClient) {
  ASSERT_NE(CreateFrame(), 0u);
  ASSERT_NE(client_, 0u);
  struct Control {
    ULONG id;
    // The title bar, system menu and minimize/maximize controls exist as PM windows without a Qt
    // widget, so PmWidgetOfWindow gives null for them.
    bool hasWidget;
  } controls[] = {{FID_TITLEBAR, false}, {FID_SYSMENU, false},   {FID_MINMAX, false},
                  {FID_MENU, true},      {FID_VERTSCROLL, true}, {FID_CLIENT, true}};
  for (const Control& control : controls) {
    HWND hwnd = WinWindowFromID(frame_, control.id);
    ASSERT_NE(hwnd, 0u) << std::hex << control.id;
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), frame_);
    EXPECT_EQ(PmWidgetOfWindow(hwnd) != nullptr, control.hasWidget) << std::hex << control.id;
  }
  EXPECT_EQ(WinWindowFromID(frame_, FID_CLIENT), client_);
  EXPECT_EQ(WinQueryWindow(client_, QW_OWNER), frame_);
  EXPECT_EQ(WinWindowFromID(frame_, FID_HORZSCROLL), 0u);
  EXPECT_EQ(WinQueryWindow(frame_, QW_PARENT), HWND_DESKTOP);
  // Creation leaves the frame hidden on both sides; it appears only when it is placed.
  EXPECT_FALSE(WinIsWindowVisible(frame_));
  EXPECT_FALSE(PmWidgetOfWindow(frame_)->isVisible());
  char title[32];
  WinQueryWindowText(frame_, sizeof title, title);
  EXPECT_STREQ(title, "Quillday");
  EXPECT_EQ(PmWidgetOfWindow(frame_)->windowTitle(), QString("Quillday"));
}

TEST_F(Frame, ClientGetsCreateThenSizeWhenPlaced) {
  CreateFrame();
  // The client has been created but not yet placed, so there is no WM_SIZE so far.
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_CREATE, WM_SIZE}), {{WM_CREATE, Via::Sent}}));
  ClearRecorded();
  ShowFrameAt(10, 20, 400, 300);
  // The desktop may decorate the window after it is shown; the client is
  // then sized again, and the last WM_SIZE gives its size.
  const QWidget* client = PmWidgetOfWindow(client_);
  const std::vector<RecordedMessage> sizes = RecordedFor(client_, {WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  // The old size in the first WM_SIZE is 0 by 0, since the client had none before.
  EXPECT_EQ(sizes.front().mp1, 0u);
  EXPECT_EQ(sizes.back().mp2, Pair(client->width(), client->height()));
  EXPECT_GT(client->width(), 0);
}

TEST_F(Frame, LaysOutMenuBarOnTopAndScrollBarBesideTheClient) {
  CreateFrame();
  ShowFrameAt(0, 0, 400, 300);
  const QMargins decorations = Decorations();
  const int width = 400 - decorations.left() - decorations.right();
  const int height = 300 - decorations.top() - decorations.bottom();
  // The size given to ShowFrameAt is that of the whole window, so the widget gets what the
  // decorations leave.
  EXPECT_EQ(PmWidgetOfWindow(frame_)->size(), QSize(width, height));
  const QWidget* menu = PmWidgetOfWindow(controls_[3]);
  const QWidget* bar = PmWidgetOfWindow(WinWindowFromID(frame_, FID_VERTSCROLL));
  const QWidget* client = PmWidgetOfWindow(client_);
  EXPECT_EQ(menu->geometry(), QRect(0, 0, width, menu->height()));
  EXPECT_GT(menu->height(), 0);
  EXPECT_EQ(bar->geometry(), QRect(width - bar->width(), menu->height(), bar->width(), height - menu->height()));
  // The client takes what the menu bar and the scroll bar leave. In an area of 400 x 300 with a
  // menu bar of 20 and a scroll bar of 16, it is 384 x 280 at (0, 20).
  EXPECT_EQ(client->geometry(), QRect(0, menu->height(), width - bar->width(), height - menu->height()));
  SWP swp;
  WinQueryWindowPos(client_, &swp);
  // The same place in two systems: Qt puts the client below the menu bar, PM counts from the
  // bottom and gives 0.
  EXPECT_EQ(swp.y, 0) << "the client sits at the bottom of the frame's own area";
  EXPECT_EQ(swp.cy, height - menu->height());
}

TEST_F(Frame, HidingTheFrameControlsMakesItFramelessAndShowingRestoresIt) {
  CreateFrame();
  ShowFrameAt(50, 60, 420, 320);
  QWidget* widget = PmWidgetOfWindow(frame_);
  const Qt::WindowFlags flags = widget->windowHandle()->flags();
  // Taken before the controls are hidden, because Decorations returns no margins once the frame is
  // frameless.
  const QRect onScreen = widget->geometry().marginsAdded(Decorations());
  const int clientHeight = PmWidgetOfWindow(client_)->height();

  HideFrameControls(true);
  EXPECT_TRUE(widget->windowHandle()->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->geometry(), onScreen) << "without decorations the frame's own area is its whole rectangle";
  EXPECT_FALSE(PmWidgetOfWindow(controls_[3])->isVisible()) << "the menu bar is hidden";
  EXPECT_TRUE(PmWidgetOfWindow(WinWindowFromID(frame_, FID_VERTSCROLL))->isVisible());
  EXPECT_GT(PmWidgetOfWindow(client_)->height(), clientHeight);
  // The hidden controls are not destroyed but moved under HWND_OBJECT, so the saved handles stay
  // good and can be given back to the frame.
  for (HWND control : controls_) EXPECT_EQ(WinQueryWindow(control, QW_PARENT), HWND_OBJECT);

  HideFrameControls(false);
  // Compared with the native window's flags from before, so a flag lost or added on the way
  // through the frameless state shows up.
  EXPECT_EQ(widget->windowHandle()->flags(), flags);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->geometry().marginsAdded(Decorations()), onScreen);
  const QWidget* menu = PmWidgetOfWindow(controls_[3]);
  EXPECT_EQ(PmWidgetOfWindow(client_)->height(), widget->height() - menu->height());
  EXPECT_TRUE(PmWidgetOfWindow(controls_[3])->isVisible());
  EXPECT_FALSE(menu->isWindow()) << "the menu bar comes back inside the frame, not as a window of its own";
  EXPECT_EQ(menu->parentWidget(), widget);
  // Changing the window's flags must not cost the frame its activation or the client its focus.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
  for (HWND control : controls_) EXPECT_EQ(WinQueryWindow(control, QW_PARENT), frame_);
}

TEST_F(Frame, MenuTextCanBeSetWhileTheMenuBarIsHidden) {
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  HideFrameControls(true);
  // The menu stands under HWND_OBJECT at this point, so it must answer by its handle alone,
  // without the frame as its parent.
  EXPECT_TRUE(WinSendMsg(controls_[3], MM_SETITEMTEXT, MPFROM2SHORT(5800, FALSE), MPFROMP("Wed Sep 3, 1997")));
  char text[40];
  WinSendMsg(controls_[3], MM_QUERYITEMTEXT, MPFROM2SHORT(5800, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, "Wed Sep 3, 1997");
}

struct Placement {
  const char* name;
  // The left and bottom edges, counted from the bottom left of the screen, then width and height.
  LONG x, y, cx, cy;
  friend void PrintTo(const Placement& row, std::ostream* os) { *os << row.name; }
};

class FramePlacement : public Frame, public ::testing::WithParamInterface<Placement> {};

// Hiding and showing again adds and removes the decorations; if either step counted them wrongly,
// the second reading would have drifted from the row.
TEST_P(FramePlacement, SavedPlacementIsWhatWasPlacedAlsoAfterHidingTheControls) {
  const Placement& row = GetParam();
  CreateFrame();
  ShowFrameAt(row.x, row.y, row.cx, row.cy);
  // The RECTL is used as position and size: xRight holds the width and yTop the height, not the
  // far edges.
  RECTL saved = SavedPlacement();
  EXPECT_EQ(saved.xLeft, row.x);
  EXPECT_EQ(saved.yBottom, row.y);
  EXPECT_EQ(saved.xRight, row.cx);
  EXPECT_EQ(saved.yTop, row.cy);
  HideFrameControls(true);
  HideFrameControls(false);
  saved = SavedPlacement();
  EXPECT_EQ(saved.xLeft, row.x);
  EXPECT_EQ(saved.yBottom, row.y);
  EXPECT_EQ(saved.xRight, row.cx);
  EXPECT_EQ(saved.yTop, row.cy);
}

// The negative y in PartlyBelowTheScreen puts the bottom edge 20 pixels under the screen, and it
// must be saved as it is and not pulled back.
INSTANTIATE_TEST_SUITE_P(Rows, FramePlacement,
                         ::testing::Values(Placement{"FirstStart", 0, 0, 400, 400},
                                           Placement{"Moved", 123, 45, 321, 234},
                                           Placement{"PartlyBelowTheScreen", 40, -20, 300, 200},
                                           Placement{"WholeScreen", 0, 0, 800, 600}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

// What the desktop does to the window (the user's move and resize, the
// window manager's maximize) is its new placement, as the program saves
// it; the layer never puts it back at the rectangle it was first given.
TEST_F(Frame, MovesResizesAndMaximizingByTheDesktopAreKept) {
  CreateFrame();
  ShowFrameAt(50, 60, 420, 320);
  QWidget* widget = PmWidgetOfWindow(frame_);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  // Qt's y runs downwards, so -20 moves the window up: the left edge goes from 50 to 80 and the
  // bottom from 60 to 80.
  widget->setGeometry(widget->geometry().translated(30, -20));
  PumpUntilIdle();
  RECTL saved = SavedPlacement();
  EXPECT_EQ(saved.xLeft, 80);
  EXPECT_EQ(saved.yBottom, 80) << "20 up on the screen";
  EXPECT_EQ(saved.xRight, 420);
  EXPECT_EQ(saved.yTop, 320);
  // Qt keeps the top left corner, so 5 more pixels of height take the bottom from 80 down to 75,
  // while the size grows to 435 x 325.
  widget->resize(widget->width() + 15, widget->height() + 5);
  PumpUntilIdle();
  saved = SavedPlacement();
  EXPECT_EQ(saved.xLeft, 80);
  EXPECT_EQ(saved.yBottom, 75) << "the top edge stays, the bottom goes down";
  EXPECT_EQ(saved.xRight, 435);
  EXPECT_EQ(saved.yTop, 325);
  // Done twice, so that a placement that is lost or shifts a little at each restore is caught.
  for (int press = 0; press < 2; ++press) {
    widget->showMaximized();
    // The window manager answers in its own time, so the state has to be waited for before the
    // placement is read.
    PumpUntil([widget] { return widget->isMaximized(); });
    PumpUntilIdle();
    saved = SavedPlacement();
    EXPECT_EQ(saved.xRight, screenWidth) << "maximized, press " << press;
    // Only an upper bound: the desktop may keep part of the height for itself.
    EXPECT_LE(saved.yTop, screenHeight) << "maximized, press " << press;
    widget->showNormal();
    PumpUntil([widget] { return !widget->isMaximized(); });
    PumpUntilIdle();
    saved = SavedPlacement();
    EXPECT_EQ(saved.xLeft, 80) << "restored, press " << press;
    EXPECT_EQ(saved.yBottom, 75) << "restored, press " << press;
    EXPECT_EQ(saved.xRight, 435) << "restored, press " << press;
    EXPECT_EQ(saved.yTop, 325) << "restored, press " << press;
  }
}

TEST_F(Frame, DesktopCoordinatesCountFromTheBottomOfTheScreen) {
  CreateFrame();
  ShowFrameAt(30, 40, 200, 100);
  const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const QMargins decorations = Decorations();
  // On a screen 600 high the top edge is 600 - 40 - 100 = 460 in Qt's terms; taking off the
  // decorations leaves the widget's own area.
  EXPECT_EQ(PmWidgetOfWindow(frame_)->geometry(),
            QRect(30, screenHeight - 40 - 100, 200, 100).marginsRemoved(decorations));
  POINTL corner{0, 0};
  // (0, 0) is the client's bottom left corner, which maps to the frame's corner moved in by the
  // left and bottom decorations.
  WinMapWindowPoints(client_, HWND_DESKTOP, &corner, 1);
  EXPECT_EQ(corner.x, 30 + decorations.left());
  EXPECT_EQ(corner.y, 40 + decorations.bottom()) << "the client sits at the bottom of the frame's own area";
}

TEST_F(Frame, UsersCloseIsRefusedAndBecomesWmCloseAtTheClient) {
  CreateFrame();
  ShowFrameAt(0, 0, 200, 200);
  ClearRecorded();
  // close() returns false because the frame refuses the event: the window stays, and the decision
  // goes to the client as WM_CLOSE.
  EXPECT_FALSE(PmWidgetOfWindow(frame_)->close());
  PumpUntilIdle();
  EXPECT_TRUE(PmWidgetOfWindow(frame_)->isVisible());
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_CLOSE}), {{WM_CLOSE, Via::Sent}}));
  QMSG qmsg;
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, 0, 0, 0)) << "the client's default processing posted WM_QUIT";
}

struct ScrollKey {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  // The scroll command expected in WM_VSCROLL; 0 marks the rows in which no such message may come.
  USHORT command;   // 0: the frame does not scroll
  USHORT position;  // the position reported
  friend void PrintTo(const ScrollKey& row, std::ostream* os) { *os << row.name; }
};

class FrameScrollKey : public Frame, public ::testing::WithParamInterface<ScrollKey> {};

// The scroll bar runs from 0 to 10 and stands at 4.
TEST_P(FrameScrollKey, ReachesTheClientAsScrolling) {
  const ScrollKey& row = GetParam();
  PmUseProgramResources(nullptr);  // no accelerator table: Ctrl+Home reaches the frame
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  // The first parameter is the position, the second the range from 0 to 10.
  WinSendMsg(WinWindowFromID(frame_, FID_VERTSCROLL), SBM_SETSCROLLBAR, MPFROMSHORT(4), MPFROM2SHORT(0, 10));
  ClearRecorded();
  TypeKey(frame_, row.key, row.modifiers);
  PumpUntilIdle();
  std::vector<ExpectedMessage> expected;
  // Without a command the list stays empty, and SameMessages then demands that nothing was sent.
  if (row.command) expected.push_back({WM_VSCROLL, Via::Sent, FID_VERTSCROLL, Pair(row.position, row.command)});
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_VSCROLL}), expected));
  EXPECT_EQ(RecordedFor(client_, {WM_CHAR}).size(), 2u) << "press and release reach the client first";
}

// Line and page keys report the bar's present position, 4, and leave the new one to the client.
// Ctrl+Home and Ctrl+End name the end they go to, 0 or 10, as a slider position.
INSTANTIATE_TEST_SUITE_P(
    Keys, FrameScrollKey,
    ::testing::Values(ScrollKey{"Up", Qt::Key_Up, Qt::NoModifier, SB_LINEUP, 4},
                      ScrollKey{"Down", Qt::Key_Down, Qt::NoModifier, SB_LINEDOWN, 4},
                      ScrollKey{"PageUp", Qt::Key_PageUp, Qt::NoModifier, SB_PAGEUP, 4},
                      ScrollKey{"PageDown", Qt::Key_PageDown, Qt::NoModifier, SB_PAGEDOWN, 4},
                      ScrollKey{"CtrlHome", Qt::Key_Home, Qt::ControlModifier, SB_SLIDERPOSITION, 0},
                      ScrollKey{"CtrlEnd", Qt::Key_End, Qt::ControlModifier, SB_SLIDERPOSITION, 10},
                      ScrollKey{"HomeAlone", Qt::Key_Home, Qt::NoModifier, 0, 0},
                      ScrollKey{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, 0, 0},
                      ScrollKey{"Letter", Qt::Key_X, Qt::NoModifier, 0, 0}),
    [](const ::testing::TestParamInfo<ScrollKey>& info) { return info.param.name; });

TEST_F(Frame, KeysDoNotScrollWhenThereIsNothingToScroll) {
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  // With a range from 0 to 0 there is nowhere to go, so the Down key must send nothing.
  WinSendMsg(WinWindowFromID(frame_, FID_VERTSCROLL), SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
  ClearRecorded();
  TypeKey(frame_, Qt::Key_Down);
  PumpUntilIdle();
  EXPECT_TRUE(RecordedFor(client_, {WM_VSCROLL}).empty());
}

TEST_F(Frame, ClientThatTakesTheKeyKeepsItFromTheFrame) {
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  // The range allows scrolling here, so only the client's answer can be what stops it.
  WinSendMsg(WinWindowFromID(frame_, FID_VERTSCROLL), SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
  // TRUE for WM_CHAR tells the frame that the key has been used; for other messages nullopt makes
  // no answer of its own.
  SetRecorderHandler([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_CHAR) return MRFROMSHORT(TRUE);
    return std::nullopt;
  });
  ClearRecorded();
  TypeKey(frame_, Qt::Key_Down);
  PumpUntilIdle();
  EXPECT_TRUE(RecordedFor(client_, {WM_VSCROLL}).empty());
}

TEST_F(Frame, WheelNotchScrollsThreeLines) {
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  WinSendMsg(WinWindowFromID(frame_, FID_VERTSCROLL), SBM_SETSCROLLBAR, MPFROMSHORT(2), MPFROM2SHORT(0, 10));
  ClearRecorded();
  QWidget* client = PmWidgetOfWindow(client_);
  const QPointF inside(10, 10);
  // Qt counts 120 to a notch, and a negative value turns the wheel towards the user, which scrolls
  // down.
  QWheelEvent down(inside, client->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(client, &down);
  // Half a notch up is kept until the other half comes.
  QWheelEvent half(inside, client->mapToGlobal(inside), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  // 60 is half a notch and sends nothing yet, so the record still holds just the three lines down.
  QCoreApplication::sendEvent(client, &half);
  PumpUntilIdle();
  const ULONG_PTR lineDown = Pair(2, SB_LINEDOWN);
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_VSCROLL}), {{WM_VSCROLL, Via::Posted, FID_VERTSCROLL, lineDown},
                                                                {WM_VSCROLL, Via::Posted, FID_VERTSCROLL, lineDown},
                                                                {WM_VSCROLL, Via::Posted, FID_VERTSCROLL, lineDown}}));
  ClearRecorded();
  // The second half makes 60 + 60 = 120, a whole notch, and now three lines up arrive at once.
  QCoreApplication::sendEvent(client, &half);
  PumpUntilIdle();
  EXPECT_EQ(RecordedFor(client_, {WM_VSCROLL}).size(), 3u);
  // The second half of mp2 holds the command, the first the position.
  EXPECT_EQ(SHORT2FROMMP(MPARAM(RecordedFor(client_, {WM_VSCROLL})[0].mp2)), SB_LINEUP);
}

TEST_F(Frame, MouseButtonsArePostedInWindowCoordinatesFromTheBottom) {
  CreateFrame();
  ShowFrameAt(0, 0, 300, 200);
  QWidget* client = PmWidgetOfWindow(client_);
  QWindow* window = client->window()->windowHandle();
  const int height = client->height();
  // The events go to the top-level window, so points in the client have to be turned into its
  // coordinates.
  auto at = [client](int x, int y) { return client->mapTo(client->window(), QPoint(x, y)); };
  ClearRecorded();
  // Through the Qt window, as the desktop delivers input.
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(10, 0));
  // Waits longer than the double-click time, or the next press would be joined with this click
  // into a double click.
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  // QTest sends a full click before the double click, which is why down and up are expected ahead
  // of WM_BUTTON1DBLCLK.
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at(7, height - 1));
  PumpUntilIdle();
  // The y axis is turned over: Qt's row 0 is height - 1 for the client, and its last row, height -
  // 1, is 0.
  const ULONG_PTR top = Pair(10, height - 1);
  const ULONG_PTR bottom = Pair(7, 0);
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK}),
                           {{WM_BUTTON1DOWN, Via::Posted, top},
                            {WM_BUTTON1UP, Via::Posted, top},
                            {WM_BUTTON1DOWN, Via::Posted, bottom},
                            {WM_BUTTON1UP, Via::Posted, bottom},
                            {WM_BUTTON1DBLCLK, Via::Posted, bottom},
                            {WM_BUTTON1UP, Via::Posted, bottom}}));
}

TEST_F(Frame, FailingCallCreatesNothing) {
  PmSeamFailCall(PmSeamCall::WinCreateStdWindow, true);
  // Starts at a value other than 0, so that the check below proves the failing call clears it.
  HWND client = 99;
  ULONG flags = MainFrameFlags;
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, RecorderClass, "x", 0, 0, 1, &client), 0u);
  EXPECT_EQ(client, 0u);
  // The failure is switched off again so that it does not reach beyond this test.
  PmSeamFailCall(PmSeamCall::WinCreateStdWindow, false);
  // An empty record shows that not even WM_CREATE was sent to a client.
  EXPECT_TRUE(RecordedFor(0).empty());
}

TEST_F(Frame, UnknownClientClassCreatesNothing) {
  ULONG flags = MainFrameFlags;
  HWND client = 0;
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "NoSuchClass", "x", 0, 0, 1, &client), 0u);
}

TEST_F(Frame, WithoutTitleBarFlagsTheFrameIsFramelessFromTheStart) {
  CreateFrame(FCF_SIZEBORDER | FCF_VERTSCROLL);
  EXPECT_TRUE(PmWidgetOfWindow(frame_)->windowFlags() & Qt::FramelessWindowHint);
  // No menu flag was passed, so there is no menu window, while the scroll bar that was asked for
  // exists.
  EXPECT_EQ(WinWindowFromID(frame_, FID_MENU), 0u);
  EXPECT_NE(WinWindowFromID(frame_, FID_VERTSCROLL), 0u);
}

}  // namespace
