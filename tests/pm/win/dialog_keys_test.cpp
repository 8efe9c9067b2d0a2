// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard in dialogs: Tab and Shift+Tab over the tab stops, arrows
// within a group, Enter, Escape, mnemonics, and the keys a dialog gets as
// WM_CHAR when no control uses them.
#include <QTest>

#include "support/win/dialog_fixture.h"
#include "win/internal.h"

namespace {

// Presses keys in open dialogs and then checks which control has the focus, which buttons are
// checked, and which WM_COMMAND messages the dialog got. DialogEnter and DialogMnemonic build on
// this fixture and run one table row per test; the rest are single tests. Each test opens its
// dialog itself and sets the focus before pressing, unless the initial focus is what matters. The
// expected messages also tell sent from posted: pressing a button posts its command, while Escape
// sends DID_CANCEL.
class DialogKeys : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    HoldOnCommands();
  }

  USHORT FocusId() const { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
  LONG Checked(ULONG id) { return LONG(LONGFROMMR(WinSendDlgItemMsg(dialog_, id, BM_QUERYCHECK, MPVOID, MPVOID))); }
  std::vector<RecordedMessage> Commands() const { return RecordedFor(dialog_, {WM_COMMAND}); }
};

TEST_F(DialogKeys, TabVisitsTheTabStopsInTemplateOrderAndGoesRound) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  ASSERT_EQ(FocusId(), List);
  std::vector<USHORT> visited;
  // Twelve presses for twelve tab stops: the focus starts on the list and the last press brings it
  // back there.
  for (int i = 0; i < 12; ++i) {
    Press(Qt::Key_Tab);
    visited.push_back(FocusId());
  }
  EXPECT_EQ(visited, (std::vector<USHORT>{Notes, DateRadio, IncrementalRadio, RandomRadio, FileCheck, JustifyCheck,
                                          PlainCheck, OkButton, ApplyButton, SaveButton, CancelButton, List}));
  // Qt reports Shift+Tab as Key_Backtab, a key of its own.
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(FocusId(), CancelButton);
  EXPECT_TRUE(SameMessages(Commands(), {})) << "moving the focus presses nothing";
}

TEST_F(DialogKeys, ArrowsMoveWithinTheGroupAndCheckRadioButtons) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  Focus(DateRadio);
  Press(Qt::Key_Down);
  EXPECT_EQ(FocusId(), IncrementalRadio);
  EXPECT_EQ(Checked(IncrementalRadio), 1);
  // The first Up returns to DateRadio, the second passes the start of the group and lands on its
  // last button.
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(FocusId(), RandomRadio) << "the group's frame takes no focus; the way goes round";
  EXPECT_EQ(Checked(RandomRadio), 1);
  EXPECT_EQ(Checked(IncrementalRadio), 0);
  Focus(OkButton);
  // OK to Apply, Apply to Save, Save back to OK.
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  EXPECT_EQ(FocusId(), OkButton) << "OK, Apply and Save are one group; Cancel starts the next";
  EXPECT_TRUE(SameMessages(Commands(), {})) << "arrows press no push button";
}

struct EnterCase {
  const char* name;
  ULONG dialog;
  USHORT focus;  // 0: the first tab stop, as opened
  int key;
  std::vector<ExpectedMessage> commands;
  // Google Test finds this through the argument's type and prints a failing row by its name
  // instead of its raw bytes.
  friend void PrintTo(const EnterCase& row, std::ostream* os) { *os << row.name; }
};

class DialogEnter : public DialogKeys, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(DialogEnter, PressesTheRightButton) {
  const EnterCase& row = GetParam();
  ASSERT_NE(Open(row.dialog), 0u);
  if (row.focus) Focus(row.focus);
  Press(row.key);
  EXPECT_TRUE(SameMessages(Commands(), row.commands));
}

// The expected mp2 of a button pressed by key: the command source, then FALSE since no pointer was
// used.
constexpr ULONG_PTR ByKey = Pair(CMDSRC_PUSHBUTTON, FALSE);

// Enter goes by rank: the focused push button, else the dialog's default button, which is Apply in
// ControlsDialog, else OK, else nothing happens. Escape needs no Cancel button in the dialog:
// BareDialog gets DID_CANCEL too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogEnter,
    ::testing::Values(
        EnterCase{"TheFocusedPushButton",
                  ControlsDialog,
                  SaveButton,
                  Qt::Key_Return,
                  {{WM_COMMAND, Via::Posted, SaveButton, ByKey}}},
        EnterCase{"TheDefaultButtonFromACheckBox",
                  ControlsDialog,
                  FileCheck,
                  Qt::Key_Return,
                  {{WM_COMMAND, Via::Posted, ApplyButton, ByKey}}},
        EnterCase{"TheKeypadEnterToo",
                  ControlsDialog,
                  FileCheck,
                  Qt::Key_Enter,
                  {{WM_COMMAND, Via::Posted, ApplyButton, ByKey}}},
        EnterCase{"OkWithoutADefault", PlainDialog, 0, Qt::Key_Return, {{WM_COMMAND, Via::Posted, OkButton, ByKey}}},
        EnterCase{"NothingWithoutDefaultOrOk", BareDialog, 0, Qt::Key_Return, {}},
        EnterCase{"EscapeCancels",
                  ControlsDialog,
                  FileCheck,
                  Qt::Key_Escape,
                  {{WM_COMMAND, Via::Sent, DID_CANCEL, Pair(CMDSRC_OTHER, FALSE)}}},
        EnterCase{"EscapeFromTheDialogItself",
                  BareDialog,
                  0,
                  Qt::Key_Escape,
                  {{WM_COMMAND, Via::Sent, DID_CANCEL, Pair(CMDSRC_OTHER, FALSE)}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MnemonicCase {
  const char* name;
  USHORT focus;
  int key;
  Qt::KeyboardModifiers modifiers;
  USHORT focusAfter;
  USHORT checkedAfter;  // a button that is checked afterwards, 0 for none
  std::vector<ExpectedMessage> commands;
  friend void PrintTo(const MnemonicCase& row, std::ostream* os) { *os << row.name; }
};

class DialogMnemonic : public DialogKeys, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(DialogMnemonic, ActivatesItsControl) {
  const MnemonicCase& row = GetParam();
  ASSERT_NE(Open(ControlsDialog), 0u);
  Focus(row.focus);
  Press(row.key, row.modifiers);
  EXPECT_EQ(FocusId(), row.focusAfter);
  // All five are looked at, so a mnemonic that marks a wrong button as well is noticed. A row with
  // 0 matches no id and expects each of them unchecked.
  for (USHORT id : {DateRadio, IncrementalRadio, RandomRadio, FileCheck, JustifyCheck}) {
    EXPECT_EQ(Checked(id), id == row.checkedAfter ? 1 : 0) << id;
  }
  EXPECT_TRUE(SameMessages(Commands(), row.commands));
}

// Alt with the letter works even from the list; the letter alone works from a button, but the list
// keeps it for itself. The mnemonic of a static moves the focus to the list. Push buttons take the
// focus and post their command as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogMnemonic,
    ::testing::Values(
        MnemonicCase{"AltChecksACheckBox", List, Qt::Key_J, Qt::AltModifier, JustifyCheck, JustifyCheck, {}},
        MnemonicCase{"LetterAloneOnAButton", OkButton, Qt::Key_R, Qt::NoModifier, RandomRadio, RandomRadio, {}},
        MnemonicCase{"LetterAloneInAListIsTheLists", List, Qt::Key_J, Qt::NoModifier, List, 0, {}},
        MnemonicCase{"StaticHandsTheFocusOn", OkButton, Qt::Key_N, Qt::AltModifier, List, 0, {}},
        MnemonicCase{
            "PushButton", List, Qt::Key_O, Qt::AltModifier, OkButton, 0, {{WM_COMMAND, Via::Posted, OkButton, ByKey}}},
        MnemonicCase{
            "BorBtn", List, Qt::Key_S, Qt::AltModifier, SaveButton, 0, {{WM_COMMAND, Via::Posted, SaveButton, ByKey}}},
        MnemonicCase{"NoSuchMnemonic", List, Qt::Key_Q, Qt::AltModifier, List, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogKeys, KeysNoControlUsesReachTheDialogAsWmChar) {
  ASSERT_NE(Open(BareDialog), 0u);  // no tab stop: the dialog keeps the focus
  ASSERT_EQ(FocusWidget(), PmWidgetOfWindow(dialog_));
  Press(Qt::Key_Left);
  // A read-only entry field leaves the arrows to the dialog too.
  WinSetFocus(HWND_DESKTOP, Item(Field));
  PumpUntilIdle();
  Press(Qt::Key_Right);
  const auto keys = RecordedFor(dialog_, {WM_CHAR});
  // Two keys, each with a press and a release. This is an ASSERT because the loop indexes vks,
  // which has four entries.
  ASSERT_EQ(keys.size(), 4u);
  const USHORT vks[] = {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The virtual key is in the high half of mp2, the flags in the low half of mp1.
    EXPECT_EQ(SHORT2FROMMP(keys[i].mp2), vks[i]) << i;
    EXPECT_EQ(bool(SHORT1FROMMP(keys[i].mp1) & KC_KEYUP), i % 2 == 1) << "a press, then its release";
  }
}

TEST_F(DialogKeys, ADialogThatConsumesKeysKeepsThemFromTheDefaults) {
  ASSERT_NE(Open(ControlsDialog), 0u);
  // TRUE for WM_CHAR says the key is used, so the defaults are skipped. Otherwise, from this check
  // box, Escape would send DID_CANCEL, Enter would post Apply's command and Tab would move on to
  // JustifyCheck.
  SetRecorderHandler([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_CHAR || msg == WM_COMMAND) return MRFROMSHORT(TRUE);
    return std::nullopt;
  });
  Focus(FileCheck);
  Press(Qt::Key_Escape);
  Press(Qt::Key_Return);
  Press(Qt::Key_Tab);
  EXPECT_EQ(FocusId(), FileCheck);
  EXPECT_TRUE(SameMessages(Commands(), {}));
}

}  // namespace
