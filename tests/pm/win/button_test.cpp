// SPDX-License-Identifier: GPL-2.0-or-later
// Buttons: push buttons post WM_COMMAND, check boxes and radio buttons send
// WM_CONTROL BN_CLICKED; auto radio buttons of one group are exclusive;
// BM_SETCHECK, BM_QUERYCHECK, BM_QUERYCHECKINDEX and BM_CLICK.
#include <QAbstractButton>
#include <QTest>

#include "support/win/dialog_fixture.h"

namespace {

// Drives push buttons, check boxes and radio buttons by mouse, by key and by message, then
// compares their check states and the notifications the dialog received. Set-up opens
// ControlsDialog and moves the focus to OkButton before the test begins. Click acts through the Qt
// widget while Checked asks through BM_QUERYCHECK, so the tests also tie the Qt side to the
// message side. Push buttons post their command and the other buttons send BN_CLICKED, which
// decides whether the queue has to run before the record is read.
class Button : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
    Focus(OkButton);  // the list's LN_KILLFOCUS goes before the test
    HoldOnCommands();
  }

  // Clicks 4 pixels from the left edge at half height, where a check box or radio button has its
  // mark. In Qt the centre of a wide one may lie outside the area that answers a click.
  void Click(ULONG id) {
    QWidget* button = Widget(id);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    PumpUntilIdle();
  }
  LONG Checked(ULONG id) { return LONG(LONGFROMMR(WinSendDlgItemMsg(dialog_, id, BM_QUERYCHECK, MPVOID, MPVOID))); }
  std::vector<LONG> Radios() { return {Checked(DateRadio), Checked(IncrementalRadio), Checked(RandomRadio)}; }
  // The notification carries the id and BN_CLICKED in its first parameter and the button's window
  // handle in the second.
  ExpectedMessage Clicked(USHORT id) const {
    return {WM_CONTROL, Via::Sent, Pair(id, BN_CLICKED), ULONG_PTR(Item(id))};
  }
};

struct RadioCase {
  const char* name;
  std::vector<USHORT> clicks;
  std::vector<LONG> checks;  // Date, Incremental, Random
  SHORT index;               // BM_QUERYCHECKINDEX
  friend void PrintTo(const RadioCase& row, std::ostream* os) { *os << row.name; }
};

class RadioGroup : public Button, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(RadioGroup, AutoRadioButtonsOfAGroupAreExclusive) {
  const RadioCase& row = GetParam();
  std::vector<ExpectedMessage> expected;
  for (USHORT id : row.clicks) {
    Click(id);
    // One notification per click, also for a radio button that is already checked. The button that
    // loses its check sends none: Date followed by Random gives two messages, not three.
    expected.push_back(Clicked(id));
  }
  EXPECT_EQ(Radios(), row.checks);
  // The question always goes to RandomRadio, yet the answer is for the whole group. The cast to
  // SHORT turns 0xFFFF into the -1 that stands for no checked button.
  EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dialog_, RandomRadio, BM_QUERYCHECKINDEX, MPVOID, MPVOID))),
            row.index);
  EXPECT_TRUE(SameMessages(Notifications(), expected));
}

// The index counts from 0 within the group: Date is 0, Incremental 1 and Random 2.
INSTANTIATE_TEST_SUITE_P(Cases, RadioGroup,
                         ::testing::Values(RadioCase{"NoneYet", {}, {0, 0, 0}, -1},
                                           RadioCase{"One", {IncrementalRadio}, {0, 1, 0}, 1},
                                           RadioCase{"TheLastWins", {DateRadio, RandomRadio}, {0, 0, 1}, 2},
                                           RadioCase{"ACheckedOneStaysChecked", {DateRadio, DateRadio}, {1, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Button, RadioGroupsEndAtTheNextGroup) {
  Click(DateRadio);
  Click(FileCheck);
  EXPECT_EQ(Radios(), (std::vector<LONG>{1, 0, 0})) << "a check box of the next group leaves the radios alone";
}

TEST_F(Button, SetCheckChangesOnlyItsButtonQuietly) {
  // The reply is the state before the call, so the first call returns 0 and the same call repeated
  // returns 1. Setting is not toggling: the button stays checked.
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog_, IncrementalRadio, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 0u);
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog_, IncrementalRadio, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 1u)
      << "returns the previous state";
  WinSendDlgItemMsg(dialog_, FileCheck, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  EXPECT_EQ(Radios(), (std::vector<LONG>{0, 1, 0}));
  EXPECT_EQ(Checked(FileCheck), 1);
  PumpUntilIdle();
  // BM_SETCHECK sends no BN_CLICKED, so a program can set a check while it handles a click without
  // causing another notification.
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

TEST_F(Button, AutoCheckBoxFlipsAndAPlainOneWaitsForTheProgram) {
  Click(FileCheck);
  EXPECT_EQ(Checked(FileCheck), 1);
  Click(FileCheck);
  EXPECT_EQ(Checked(FileCheck), 0);
  // The click is reported but the check stays at 0 until the program sends BM_SETCHECK. That
  // message adds no notification, so the three clicks of this test give exactly three.
  Click(PlainCheck);
  EXPECT_EQ(Checked(PlainCheck), 0) << "BS_CHECKBOX only reports the click";
  WinSendDlgItemMsg(dialog_, PlainCheck, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  EXPECT_EQ(Checked(PlainCheck), 1);
  EXPECT_TRUE(SameMessages(Notifications(), {Clicked(FileCheck), Clicked(FileCheck), Clicked(PlainCheck)}));
}

TEST_F(Button, BmClickActsLikeTheMouse) {
  WinSendDlgItemMsg(dialog_, JustifyCheck, BM_CLICK, MPVOID, MPVOID);
  WinSendDlgItemMsg(dialog_, RandomRadio, BM_CLICK, MPVOID, MPVOID);
  EXPECT_EQ(Checked(JustifyCheck), 1);
  EXPECT_EQ(Radios(), (std::vector<LONG>{0, 0, 1}));
  // No pumping is needed here: BN_CLICKED is sent, not posted, so it is recorded by the time
  // BM_CLICK returns.
  EXPECT_TRUE(SameMessages(Notifications(), {Clicked(JustifyCheck), Clicked(RandomRadio)}));
}

TEST_F(Button, PushButtonPostsItsCommandByMouseKeyAndMessage) {
  Click(OkButton);
  // Space goes to the window with the focus, so ApplyButton must have it before the key is
  // pressed.
  WinSetFocus(HWND_DESKTOP, Item(ApplyButton));
  Press(Qt::Key_Space);
  WinSendDlgItemMsg(dialog_, OkButton, BM_CLICK, MPVOID, MPVOID);
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Notifications(), {{WM_COMMAND, Via::Posted, OkButton, Pair(CMDSRC_PUSHBUTTON, TRUE)},
                                             {WM_COMMAND, Via::Posted, ApplyButton, Pair(CMDSRC_PUSHBUTTON, FALSE)},
                                             {WM_COMMAND, Via::Posted, OkButton, Pair(CMDSRC_PUSHBUTTON, FALSE)}}));
  EXPECT_EQ(Checked(OkButton), 0) << "a push button has no check";
}

TEST_F(Button, ADisabledButtonDoesNothing) {
  WinEnableWindow(Item(OkButton), FALSE);
  WinEnableWindow(Item(FileCheck), FALSE);
  // A disabled button has to ignore BM_CLICK as well as the mouse, so one button is tried by
  // message and the other by a click.
  WinSendDlgItemMsg(dialog_, OkButton, BM_CLICK, MPVOID, MPVOID);
  Click(FileCheck);
  EXPECT_EQ(Checked(FileCheck), 0);
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

TEST_F(Button, TextsShowTheMnemonicUnderlined) {
  auto* check = static_cast<QAbstractButton*>(Widget(FileCheck));
  EXPECT_EQ(check->text(), QStringLiteral("Save to &File"));
  // Qt derives a shortcut of its own from the ampersand whenever a button's text is set. It has to
  // be cleared each time, or Qt would answer the mnemonic too.
  EXPECT_TRUE(check->shortcut().isEmpty()) << "the dialog manager, not Qt, answers the mnemonic";
  // A literal ampersand is doubled so that Qt shows it, and the tilde becomes a single one.
  // Doubling has to come first: replacing the tilde before it would give "Fish && &&Chips", which
  // has no mnemonic.
  WinSetDlgItemText(dialog_, FileCheck, "Fish & ~Chips");
  EXPECT_EQ(check->text(), QStringLiteral("Fish && &Chips"));
}

}  // namespace
