// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes: through the test interceptor nothing is shown; through
// the presenter a modal QMessageBox with the style's icon and buttons runs
// its own loop, during which posted messages keep reaching their windows.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "pm/msgbox.h"
#include "support/msgbox_recorder.h"
#include "support/win/recorder.h"
#include "win/internal.h"

namespace {

// WinMessageBox does not return until the box is answered, so a test must call WhenBoxIsUp first;
// the action then runs from inside the box's own loop.
class MessageBox : public WinTestBase {
 protected:
  // Runs action on the box once it is up (polling from Qt's loop).
  void WhenBoxIsUp(std::function<void(QMessageBox*)> action) {
    auto* poll = new QTimer(QApplication::instance());
    // The action is captured by value because it has to outlive this call. The tests' own actions
    // may capture locals by reference, since they run before WinMessageBox returns.
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // The timer stops before the action runs, so the action happens once even if it lets
        // events through. It is deleted later because its own slot is still running.
        poll->stop();
        poll->deleteLater();
        action(box);
      }
    });
    poll->start(5);
  }
};

TEST_F(MessageBox, InterceptorAnswersAndNothingIsShown) {
  // The recorder answers MBID_NO in place of a user and keeps the arguments of the call.
  MessageBoxRecorder recorder(MBID_NO);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Sure?", "Oops...", 0, MB_YESNO | MB_ERROR), ULONG(MBID_NO));
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].style, ULONG(MB_YESNO | MB_ERROR));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each row pairs a style with the icon and buttons it must show, the way the box is closed and the
// answer the program must get.
struct StyleCase {
  const char* name;
  ULONG style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton press;  // NoButton: Escape
  ULONG result;
  friend void PrintTo(const StyleCase& row, std::ostream* os) { *os << row.name; }
};

class MessageBoxStyle : public MessageBox, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(MessageBoxStyle, ShowsIconAndButtonsAndAnswersTheButtonPressed) {
  const StyleCase& row = GetParam();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Everything is copied while the box is up, since the box cannot be relied on once WinMessageBox
  // has returned.
  WhenBoxIsUp([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    if (row.press == QMessageBox::NoButton) {
      // Escape in a QDialog ends in reject(), so this closes the box as the key would, without
      // pressing a button.
      box->reject();
    } else {
      box->button(row.press)->click();
    }
  });
  // In code page 850 the byte 0x82 is é, which the expected text below spells as the UTF-8 bytes
  // C3 A9.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Caf\x82 closed", "Message:", 0, row.style), row.result);
  EXPECT_EQ(title, QString("Message:"));
  EXPECT_EQ(text, QString::fromUtf8("Caf\xC3\xA9 closed")) << "code page 850 is converted";
  EXPECT_EQ(icon, row.icon);
  EXPECT_EQ(buttons, row.buttons);
}

// Escape has no answer of its own: with a single OK button it gives MBID_OK, and with Yes and No
// it gives MBID_NO, so a question is not agreed to by closing it.
INSTANTIATE_TEST_SUITE_P(Styles, MessageBoxStyle,
                         ::testing::Values(StyleCase{"OkWarning", MB_OK | MB_WARNING, QMessageBox::Warning,
                                                     QMessageBox::Ok, QMessageBox::Ok, MBID_OK},
                                           StyleCase{"OkInformation", MB_OK | MB_INFORMATION, QMessageBox::Information,
                                                     QMessageBox::Ok, QMessageBox::Ok, MBID_OK},
                                           StyleCase{"OkErrorEscape", MB_OK | MB_ERROR, QMessageBox::Critical,
                                                     QMessageBox::Ok, QMessageBox::NoButton, MBID_OK},
                                           StyleCase{"YesNoYes", MB_YESNO | MB_ERROR, QMessageBox::Critical,
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, MBID_YES},
                                           StyleCase{"YesNoNo", MB_YESNO | MB_ICONQUESTION, QMessageBox::Question,
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No, MBID_NO},
                                           StyleCase{"YesNoEscapeIsNo", MB_YESNO | MB_ERROR, QMessageBox::Critical,
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                                     MBID_NO}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST_F(MessageBox, PostedMessagesKeepFlowingWhileTheBoxIsUp) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 1, 10), 0u);
  // WM_QUIT is in the queue before the box opens, so the box's loop meets it and must neither end
  // on it nor swallow it.
  WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
  size_t ticksWhileUp = 0;
  WhenBoxIsUp([&](QMessageBox* box) {
    // Close once a few ticks have been handled behind the box.
    auto* wait = new QTimer(box);
    // The pointer box is copied because it is a parameter of the outer lambda, which has returned
    // by the time the timer fires.
    QObject::connect(wait, &QTimer::timeout, [&, box] {
      ticksWhileUp = RecordedFor(window, {WM_TIMER}).size();
      // With fewer than two ticks nothing happens and the next timeout counts again. If posted
      // messages stopped flowing, the box would never close.
      if (ticksWhileUp >= 2) box->button(QMessageBox::Ok)->click();
    });
    wait->start(10);
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, window, "Wait", "Message:", 0, MB_OK | MB_WARNING), ULONG(MBID_OK));
  EXPECT_GE(ticksWhileUp, 2u);
  QMSG qmsg;
  // The filter admits WM_QUIT alone, and PM_NOREMOVE looks without taking it from the queue.
  EXPECT_TRUE(WinPeekMsg(hab_, &qmsg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "WM_QUIT waits for the main loop";
}

TEST_F(MessageBox, CentredOverItsOwner) {
  HWND owner = CreateRecorder(HWND_DESKTOP, 1, WS_VISIBLE, 0, 300, 200, 400, 300);
  // The owner must have reached its final place before the box is centred over it.
  PumpUntilIdle();
  QPoint boxCentre, ownerCentre;
  WhenBoxIsUp([&](QMessageBox* box) {
    // Both centres are taken at the same moment, while the box is up, and include the window
    // borders.
    boxCentre = box->frameGeometry().center();
    ownerCentre = PmWidgetOfWindow(owner)->frameGeometry().center();
    box->button(QMessageBox::Ok)->click();
  });
  WinMessageBox(HWND_DESKTOP, owner, "Centred", "Message:", 0, MB_OK);
  // The distance is the sum of both axes, so 2 pixels across and 2 down still pass; this leaves
  // room for rounding of odd sizes.
  EXPECT_LE((boxCentre - ownerCentre).manhattanLength(), 4);
}

}  // namespace
