// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog manager: creation from templates, dialog units, placement,
// the modal loop (ending it by command, by WinDismissDlg from the created
// hook, by the title bar's close, by WM_QUIT), timers behind a modal dialog,
// and the item calls.
#include "win/dialog.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cmath>
#include <cstring>

#include "pm/resource.h"
#include "seams/seam.h"
#include "support/win/dialog_fixture.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

// Checks the dialog manager in two ways: Open leaves a dialog standing in dialog_ for the test to
// look at, while Run stays inside WinDlgBox until something ends the dialog. What a test wants to
// see of a modal dialog it reads in the hook, because the window is gone once Run returns.
// Messages are judged afterwards from the record that RecordingDlgProc leaves.
class Dialog : public DialogTest {
 protected:
  // Runs the dialog modally; the hook does what the test wants inside.
  ULONG Run(ULONG idDlg, std::function<void(HWND)> inside, HWND owner = 0, PVOID params = nullptr) {
    // The hook must be set before WinDlgBox, which returns only when the dialog has ended. For the
    // same reason the hook has to bring about that end itself, by a dismissal, a posted message or
    // a timer.
    PmSeamOnDialogCreated([inside](HWND hwnd, ULONG) { inside(hwnd); });
    return WinDlgBox(HWND_DESKTOP, owner, RecordingDlgProc, 0, idDlg, params);
  }
};

// Walks the children from the top of the z-order in step with the template's array, so a control
// that is missing, extra or out of order shows up as a wrong handle.
TEST_F(Dialog, TemplateMakesEveryControlInOrderWithItsClassTextAndStyle) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  const PMDLGTEMPLATE* dialogTemplate = PmFindDialog(ControlsDialog);
  EXPECT_EQ(PmWidgetOfWindow(dialog_)->windowTitle(), QStringLiteral("Controls"));
  HWND child = WinQueryWindow(dialog_, QW_TOP);
  for (size_t i = 0; i < dialogTemplate->count; ++i, child = WinQueryWindow(child, QW_NEXT)) {
    const PMDLGCONTROL& control = dialogTemplate->controls[i];
    SCOPED_TRACE(control.id);
    ASSERT_EQ(child, Item(control.id)) << "z-order follows the template";
    const PmWindow* window = PmFindWindow(child);
    EXPECT_EQ(window->className, control.className);
    EXPECT_EQ(window->style, control.style);
    EXPECT_EQ(window->owner, dialog_);
    EXPECT_EQ(window->parent, dialog_);
    char text[64];
    WinQueryWindowText(child, sizeof text, text);
    EXPECT_STREQ(text, control.text);
    EXPECT_TRUE(PmWidgetOfWindow(child)->isVisible());
  }
  // After the last control QW_NEXT must give 0; a child the template does not list would be found
  // here.
  EXPECT_EQ(child, 0u);
}

TEST_F(Dialog, InitDlgCarriesTheCreateParamsAndTheHookRunsAfterIt) {
  int params = 42;
  std::vector<RecordedMessage> seenByHook;
  const ULONG result = Run(
      ControlsDialog,
      [&](HWND hwnd) {
        // The record is copied while the hook runs, so a WM_INITDLG in it proves that the message
        // came before the hook.
        seenByHook = RecordedFor(hwnd, {WM_INITDLG});
        // Posted rather than sent: the hook returns first, and the modal loop then fetches the
        // command and ends with its id.
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ApplyButton), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      },
      0, &params);
  EXPECT_EQ(result, ULONG(ApplyButton)) << "a command ends the dialog with its id";
  EXPECT_TRUE(SameMessages(seenByHook, {{WM_INITDLG, Via::Sent, AnyParam, ULONG_PTR(&params)}}));
  EXPECT_TRUE(SameMessages(RecordedFor(0, {WM_INITDLG, WM_COMMAND}),
                           {{WM_INITDLG, Via::Sent}, {WM_COMMAND, Via::Posted, ApplyButton}}));
}

TEST_F(Dialog, FocusGoesToTheFirstTabStop) {
  USHORT focus = 0;
  Run(ControlsDialog, [&](HWND hwnd) {
    PumpUntilIdle();
    // Read while the dialog still stands and after pumping, since the focus belongs to a window
    // that WinDismissDlg takes away.
    focus = WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID);
    WinDismissDlg(hwnd, 0);
  });
  EXPECT_EQ(focus, List);
}

// The handle is kept past the end of the dialog, to show that it no longer names a window and
// cannot be dismissed twice. The window count must be back where it started, so the controls go
// together with the dialog.
TEST_F(Dialog, DismissFromTheHookEndsAtOnceAndTheDialogGoes) {
  HWND seen = 0;
  const size_t before = PmAllWindows().size();
  const ULONG result = Run(PlainDialog, [&](HWND hwnd) {
    seen = hwnd;
    EXPECT_TRUE(WinDismissDlg(hwnd, 7));
  });
  EXPECT_EQ(result, 7u);
  EXPECT_FALSE(WinIsWindow(hab_, seen));
  EXPECT_EQ(PmAllWindows().size(), before);
  EXPECT_FALSE(WinDismissDlg(seen, 1)) << "nothing left to dismiss";
}

TEST_F(Dialog, CloseFromTheTitleBarCancels) {
  // Closing the widget does not end the dialog directly. It posts WM_CLOSE, which leads to a
  // posted WM_COMMAND with DID_CANCEL, and that command's id becomes the result.
  const ULONG result = Run(ControlsDialog, [](HWND hwnd) { PmWidgetOfWindow(hwnd)->close(); });
  EXPECT_EQ(result, ULONG(DID_CANCEL));
  EXPECT_TRUE(
      SameMessages(RecordedFor(0, {WM_CLOSE, WM_COMMAND}),
                   {{WM_CLOSE, Via::Posted}, {WM_COMMAND, Via::Posted, DID_CANCEL, Pair(CMDSRC_OTHER, FALSE)}}));
}

TEST_F(Dialog, TimersOfTheOwnerKeepTickingWhileItRuns) {
  const HWND owner = CreateRecorder(HWND_DESKTOP, 5, WS_VISIBLE, 0, 100, 100, 200, 150);
  ASSERT_NE(WinStartTimer(hab_, owner, 1, 20), 0u);
  bool modal = false;
  Run(
      ControlsDialog,
      [&](HWND hwnd) {
        // Qt keeps input from every other window while the modal widget is up.
        modal = PmWidgetOfWindow(hwnd)->windowModality() == Qt::ApplicationModal &&
                QApplication::activeModalWidget() == PmWidgetOfWindow(hwnd);
        // Drops the ticks from before the dialog was up, so that those counted below fell into the
        // modal loop.
        ClearRecorded();
        // The handle is captured by value because the timer fires after the hook has returned.
        QTimer::singleShot(300, [hwnd] { WinDismissDlg(hwnd, 0); });
      },
      owner);
  EXPECT_TRUE(modal);
  const auto ticks = RecordedFor(owner, {WM_TIMER});
  // 300 ms hold about 15 ticks of 20 ms; asking for 3 leaves room for a slow machine.
  EXPECT_GE(ticks.size(), 3u);
  for (const RecordedMessage& tick : ticks) EXPECT_EQ(tick.via, Via::Posted);
}

// The quit is posted to a window other than the dialog. The modal loop ends with DID_ERROR but
// must leave the quit in force, so that the next WinGetMsg returns FALSE and still reports the
// window it was posted to.
TEST_F(Dialog, WmQuitEndsTheModalLoopAndWaitsForTheOuterOne) {
  const HWND other = CreateRecorder(HWND_OBJECT);
  const ULONG result = Run(ControlsDialog, [other](HWND) { WinPostMsg(other, WM_QUIT, MPVOID, MPVOID); });
  EXPECT_EQ(result, ULONG(DID_ERROR));
  QMSG qmsg;
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, ULONG(WM_QUIT));
  EXPECT_EQ(qmsg.hwnd, other);
}

// WinDlgBox reports failure as DID_ERROR, WinLoadDlg as handle 0. The window count and the empty
// record show that a failed creation leaves no window behind and never gets as far as WM_INITDLG.
TEST_F(Dialog, AMissingTemplateOrClassMakesNoDialog) {
  const size_t before = PmAllWindows().size();
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, RecordingDlgProc, 0, BrokenDialog, nullptr), ULONG(DID_ERROR));
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, RecordingDlgProc, 0, 4321, nullptr), ULONG(DID_ERROR));
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, RecordingDlgProc, 0x1234, ControlsDialog, nullptr), 0u)
      << "templates come from the program's own resources";
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, nullptr, 0, ControlsDialog, nullptr), 0u);
  EXPECT_EQ(PmAllWindows().size(), before);
  EXPECT_TRUE(SameMessages(RecordedFor(0, {WM_INITDLG}), {}));
}

// ---- Dialog units --------------------------------------------------------------------------

struct UnitSize {
  int width, height;
};

// The pixels of 40 x 8 units by the definition: 10 average characters
// across, one line of text (its height and a pixel above and below) up.
UnitSize FortyByEight(const QFont& font) {
  const QFontMetrics metrics(font);
  // With an average width of 7 and a font height of 15 pixels this gives 70 x 17.
  return {10 * metrics.averageCharWidth(), metrics.height() + 2};
}

TEST_F(Dialog, ControlsAreSizedAndPlacedInDialogUnits) {
  const QFont original = QApplication::font();
  ASSERT_NE(Open(UnitsDialog), 0u);
  const QFontMetrics metrics(original);
  const QRect placed = Widget(UnitsText)->geometry();
  const UnitSize expected = FortyByEight(original);
  EXPECT_EQ(placed.width(), expected.width);
  EXPECT_EQ(placed.height(), expected.height);
  EXPECT_EQ(placed.left(), metrics.averageCharWidth()) << "x = 4 units";
  const int dialogHeight = PmWidgetOfWindow(dialog_)->height();
  // Eight units up are a line of text with a pixel above and below it.
  const double line = metrics.height() + 2;
  // For a line of 17 pixels, 20 units are 42.5, which lround takes up to 43.
  EXPECT_EQ(dialogHeight, int(std::lround(20 * line / 8.0)));
  // Qt counts y downwards and QRect::bottom() is the last row inside the rectangle, so the gap
  // below the control is the height less bottom() less 1.
  EXPECT_EQ(dialogHeight - placed.bottom() - 1, int(std::lround(2 * line / 8.0))) << "y = 2 units from the bottom";
  WinDestroyWindow(dialog_);

  QFont large = original;
  large.setPointSizeF(original.pointSizeF() * 2);
  // Dialog units follow the application's font, so the same template must come out larger when
  // opened after this call.
  QApplication::setFont(large);
  ASSERT_NE(Open(UnitsDialog), 0u);
  const QRect grown = Widget(UnitsText)->geometry();
  // The old font can go back before the checks, because FortyByEight measures the font it is
  // handed and not the application's.
  QApplication::setFont(original);
  const UnitSize expectedLarge = FortyByEight(large);
  EXPECT_EQ(grown.width(), expectedLarge.width);
  EXPECT_EQ(grown.height(), expectedLarge.height);
  // The ratios are only near 2: character widths are whole pixels, and the two extra pixels of a
  // line do not grow. Heights of 15 and 30 give 32 / 17, about 1.88.
  EXPECT_NEAR(double(grown.width()) / placed.width(), 2.0, 0.25);
  EXPECT_NEAR(double(grown.height()) / placed.height(), 2.0, 0.25);
}

// ---- Frame and placement ------------------------------------------------------------------------

TEST_F(Dialog, OnlyASystemMenuGivesACloseButtonAndNoDialogResizes) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  const QWidget* withMenu = PmWidgetOfWindow(dialog_);
  EXPECT_TRUE(withMenu->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(withMenu->windowFlags() & Qt::WindowTitleHint);
  // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
  EXPECT_EQ(withMenu->minimumSize(), withMenu->maximumSize());
  WinDestroyWindow(dialog_);
  ASSERT_NE(Open(PlainDialog), 0u);
  const QWidget* withoutMenu = PmWidgetOfWindow(dialog_);
  EXPECT_FALSE(withoutMenu->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(withoutMenu->windowFlags() & Qt::WindowTitleHint);
  EXPECT_EQ(withoutMenu->minimumSize(), withoutMenu->maximumSize());
}

// A window manager shows a dialog's whole title only when the title bar
// has room for it beside the icon and the buttons: a dialog narrower than
// that is made wider (its controls stay where the template puts them).
TEST_F(Dialog, ADialogIsWideEnoughForItsTitle) {
  for (ULONG id : {ULONG(ControlsDialog), ULONG(PlainDialog), ULONG(UnitsDialog)}) {
    ASSERT_NE(Open(id), 0u);
    const QWidget* widget = PmWidgetOfWindow(dialog_);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Four title bar heights stand for the icon and the buttons: a title of 90 pixels under a bar
    // of 24 needs 186.
    const int room = QFontMetrics(bold).horizontalAdvance(widget->windowTitle()) + 4 * titleBar;
    EXPECT_GE(widget->width(), room) << widget->windowTitle().toStdString();
    EXPECT_GE(widget->width(), PmDialogUnitsToPixelsX(PmFindDialog(id)->cx)) << widget->windowTitle().toStdString();
    WinDestroyWindow(dialog_);
  }
}

TEST_F(Dialog, ADialogIsCentredOverItsOwner) {
  const HWND owner = CreateRecorder(HWND_DESKTOP, 5, WS_VISIBLE, 0, 150, 120, 500, 400);
  // The owner has to be on the screen with its final frame before the dialog is centred over it.
  PumpUntilIdle();
  ASSERT_NE(Open(PlainDialog, owner), 0u);
  const QPoint ownerCentre = PmWidgetOfWindow(owner)->frameGeometry().center();
  const QPoint dialogCentre = PmWidgetOfWindow(dialog_)->geometry().center();
  EXPECT_NEAR(dialogCentre.x(), ownerCentre.x(), 2);
  EXPECT_NEAR(dialogCentre.y(), ownerCentre.y(), 2);
}

TEST_F(Dialog, ADialogOffTheScreenIsMovedOntoIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QRect area, whole;
  Run(BareDialog, [&](HWND hwnd) {  // its template stands left of and below the screen
    area = PmWidgetOfWindow(hwnd)->geometry();
    whole = PmWidgetOfWindow(hwnd)->frameGeometry();
    WinDismissDlg(hwnd, 0);
  });
  EXPECT_TRUE(screen.contains(area));
  EXPECT_TRUE(screen.contains(whole));
  // The difference between the two bottoms is the thickness of the lower decoration. With the
  // screen's last row at 599 and a border of 4, the dialog's own area ends at 595, so the border
  // just touches the edge.
  EXPECT_EQ(area.bottom(), screen.bottom() - (whole.bottom() - area.bottom())) << "moved up just enough";
}

// ---- Item calls ------------------------------------------------------------------------------------

TEST_F(Dialog, ItemTextsGoBothWaysAndAreCutToTheBuffer) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  EXPECT_TRUE(WinSetDlgItemText(dialog_, Field, "Version 2.0"));
  char text[8];
  // Eight bytes hold seven characters and the terminating zero; the returned length leaves the
  // zero out.
  EXPECT_EQ(WinQueryDlgItemText(dialog_, Field, sizeof text, text), 7u);
  EXPECT_STREQ(text, "Version");
  EXPECT_FALSE(WinSetDlgItemText(dialog_, 999, "x")) << "no such item";
  // A missing item also empties the buffer, which still held "Version" from the call above.
  EXPECT_EQ(WinQueryDlgItemText(dialog_, 999, sizeof text, text), 0u);
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(WinSetWindowText(dialog_, "Maps of Palestine"));
  EXPECT_EQ(PmWidgetOfWindow(dialog_)->windowTitle(), QStringLiteral("Maps of Palestine"));
}

TEST_F(Dialog, SendDlgItemMsgReachesTheItem) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  WinSendDlgItemMsg(dialog_, List, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("A.QDP"));
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog_, List, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1u);
  // An absent item answers 0, the same as an empty list would, so the result alone does not tell
  // the two apart.
  EXPECT_EQ(WinSendDlgItemMsg(dialog_, 999, LM_QUERYITEMCOUNT, MPVOID, MPVOID), MRESULT(0));
}

}  // namespace
