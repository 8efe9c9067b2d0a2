// SPDX-License-Identifier: GPL-2.0-or-later
// Accelerators: keys typed into the frame become WM_COMMAND at the client,
// also with the menu bar hidden, and not while a modal window is up.
#include <QWidget>

#include "pm/win.h"
#include "support/win/frame_fixture.h"
#include "win/internal.h"

namespace {

// Types keys into windows and checks, from the recorded messages, whether they arrive as
// WM_COMMAND or as plain WM_CHAR. Set-up shows the frame and then clears the record, so that
// messages from its creation do not count. The tests type, call PumpUntilIdle because the commands
// are posted, and only then read Commands or KeyPressesAtClient.
class Accel : public FrameTestBase {
 protected:
  void SetUp() override {
    FrameTestBase::SetUp();
    CreateFrame();
    ShowFrameAt(0, 0, 300, 200);
    ClearRecorded();
  }

  std::vector<RecordedMessage> Commands() { return RecordedFor(client_, {WM_COMMAND}); }

  // WM_CHAR presses (not releases) that reached the client.
  size_t KeyPressesAtClient() {
    size_t count = 0;
    // The negated flag adds 1 for a press and 0 for a release, so one typed key counts once.
    for (const RecordedMessage& entry : RecordedFor(client_, {WM_CHAR})) count += !(entry.mp1 & KC_KEYUP);
    return count;
  }
};

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // what Qt reports as the key's text
  USHORT command;    // 0: no accelerator
  // Lets GoogleTest print the case by its name instead of dumping its bytes.
  friend void PrintTo(const KeyCase& row, std::ostream* os) { *os << row.name; }
};

class AccelKey : public Accel, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AccelKey, PostsItsCommandAndKeepsTheKeyFromTheClient) {
  const KeyCase& row = GetParam();
  TypeKey(frame_, row.key, row.modifiers, QString::fromLatin1(row.text));
  PumpUntilIdle();
  if (row.command) {
    // Exactly one command is expected for a press and its release, so the release must not trigger
    // a second one.
    EXPECT_TRUE(SameMessages(Commands(), {{WM_COMMAND, Via::Posted, row.command, Pair(CMDSRC_ACCELERATOR, FALSE)}}));
    EXPECT_EQ(KeyPressesAtClient(), 0u);
  } else {
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(KeyPressesAtClient(), 1u);
  }
}

// Modifiers take part in the match: F4 gives 1100, Alt+F4 gives 1900 and Shift+F4 nothing. An
// added Shift is accepted for Ctrl+A but not for Ctrl+Left, so Shift cannot simply be ignored for
// every key.
INSTANTIATE_TEST_SUITE_P(
    Keys, AccelKey,
    ::testing::Values(KeyCase{"CtrlA", Qt::Key_A, Qt::ControlModifier, "\x01", 5300},
                      KeyCase{"CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01", 5300},
                      KeyCase{"F3", Qt::Key_F3, Qt::NoModifier, "", 1900},
                      KeyCase{"F4", Qt::Key_F4, Qt::NoModifier, "", 1100},
                      KeyCase{"AltF4", Qt::Key_F4, Qt::AltModifier, "", 1900},
                      KeyCase{"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, "", 5004},
                      KeyCase{"CtrlHome", Qt::Key_Home, Qt::ControlModifier, "", 5006},
                      KeyCase{"PlainA", Qt::Key_A, Qt::NoModifier, "a", 0},
                      KeyCase{"ShiftF4", Qt::Key_F4, Qt::ShiftModifier, "", 0},
                      KeyCase{"CtrlShiftLeft", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "", 0},
                      KeyCase{"AltA", Qt::Key_A, Qt::AltModifier, "a", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(Accel, WorksWithTheMenuBarHidden) {
  HideFrameControls(true);
  ClearRecorded();
  // The text of Ctrl+M is 0x0D, the same character as Enter, so the text alone would not identify
  // this key.
  TypeKey(frame_, Qt::Key_M, Qt::ControlModifier, "\x0d");
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Commands(), {{WM_COMMAND, Via::Posted, 5500, Pair(CMDSRC_ACCELERATOR, FALSE)}}));
}

TEST_F(Accel, AutoRepeatRepeatsTheCommand) {
  // Two presses without a release between them, the second marked as auto-repeat, must give two
  // commands.
  PressKey(frame_, Qt::Key_F4, Qt::NoModifier, "", false);
  PressKey(frame_, Qt::Key_F4, Qt::NoModifier, "", true);
  PumpUntilIdle();
  EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(Accel, NothingWhileAModalWindowIsUp) {
  HWND dialog = CreateRecorder(HWND_DESKTOP, 50, 0, 0, 100, 100, 120, 80);
  QWidget* widget = PmWidgetOfWindow(dialog);
  // Qt applies a change of modality only when the window is next shown, so this has to come before
  // WinShowWindow.
  widget->setWindowModality(Qt::ApplicationModal);
  WinShowWindow(dialog, TRUE);
  WinSetFocus(HWND_DESKTOP, dialog);
  PumpUntilIdle();
  ClearRecorded();
  // F3 is one of the frame's accelerators. It is typed both into the blocked frame and into the
  // dialog, and neither may reach the client as a command.
  TypeKey(frame_, Qt::Key_F3);
  TypeKey(dialog, Qt::Key_F3);
  PumpUntilIdle();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Accel, KeysOfAnotherActiveWindowAreNotTheFrames) {
  HWND other = CreateRecorder(HWND_DESKTOP, 51, WS_VISIBLE, 0, 100, 100, 120, 80);
  WinSetFocus(HWND_DESKTOP, other);
  PumpUntilIdle();
  ClearRecorded();
  TypeKey(other, Qt::Key_F3);
  PumpUntilIdle();
  EXPECT_TRUE(Commands().empty());
  // The press and the release both arrive as ordinary keys at the window that was typed into.
  EXPECT_TRUE(SameMessages(RecordedFor(other, {WM_CHAR}), {{WM_CHAR, Via::Posted}, {WM_CHAR, Via::Posted}}));
}

}  // namespace
