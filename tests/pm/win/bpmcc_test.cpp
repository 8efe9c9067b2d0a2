// SPDX-License-Identifier: GPL-2.0-or-later
// The control library "BPMCC": "BorBtn" sends WM_COMMAND by mouse, Space
// and BM_CLICK and shows its bitmap faces or a standard face; "BorShade"
// draws frames and rules and takes neither focus nor mouse.
#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QTest>

#include "support/win/dialog_fixture.h"
#include "win/internal.h"

namespace {

// Checks the BorBtn and BorShade controls from two sides: the notifications the dialog receives,
// and what Qt shows, read from widget properties and grabbed pixels. Set-up opens ControlsDialog
// and settles the focus before a test acts on the controls. The shade cases reuse this fixture
// with one row per control.
class Bpmcc : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
    Focus(OkButton);  // the list's LN_KILLFOCUS goes before the test
    HoldOnCommands();
  }

  // Renders the widget as it looks now and takes its centre pixel. One pixel is enough because the
  // expected faces differ in colour there, and the centre keeps clear of any border.
  QRgb Middle(ULONG id) const {
    const QImage face = Widget(id)->grab().toImage();
    return face.pixel(face.width() / 2, face.height() / 2);
  }
};

TEST_F(Bpmcc, BorBtnSendsItsIdByMouseSpaceAndMessage) {
  QTest::mouseClick(Widget(SaveButton), Qt::LeftButton);
  // The key press below names no window and goes to the focus, so the focus has to be on the
  // button first.
  WinSetFocus(HWND_DESKTOP, Item(CancelButton));
  Press(Qt::Key_Space);
  WinSendDlgItemMsg(dialog_, SaveButton, BM_CLICK, MPVOID, MPVOID);
  // The commands are posted, so they are not in the record until the queue has run.
  PumpUntilIdle();
  // The second value of the pair tells the source: TRUE for the mouse, FALSE for both Space and
  // BM_CLICK.
  EXPECT_TRUE(SameMessages(Notifications(), {{WM_COMMAND, Via::Posted, SaveButton, Pair(CMDSRC_PUSHBUTTON, TRUE)},
                                             {WM_COMMAND, Via::Posted, CancelButton, Pair(CMDSRC_PUSHBUTTON, FALSE)},
                                             {WM_COMMAND, Via::Posted, SaveButton, Pair(CMDSRC_PUSHBUTTON, FALSE)}}));
}

TEST_F(Bpmcc, BorBtnShowsTheFaceOfItsState) {
  EXPECT_EQ(Middle(SaveButton), qRgb(0, 160, 0)) << "up: bitmap 1009";
  // Changes only the look and is no click. It is undone before the button is disabled, so that the
  // grey face is tested from the up state.
  static_cast<QAbstractButton*>(Widget(SaveButton))->setDown(true);
  EXPECT_EQ(Middle(SaveButton), qRgb(0, 0, 160)) << "down: bitmap 3009";
  static_cast<QAbstractButton*>(Widget(SaveButton))->setDown(false);
  WinEnableWindow(Item(SaveButton), FALSE);
  EXPECT_EQ(Middle(SaveButton), qRgb(128, 128, 128)) << "disabled: bitmap 5009";
}

TEST_F(Bpmcc, StandardButtonsWithoutBitmapsShowTheirRole) {
  auto* cancel = static_cast<QAbstractButton*>(Widget(CancelButton));
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel")) << "the placeholder \"Sample\" gives way";
  EXPECT_FALSE(cancel->icon().isNull());
  // The tilde marks the mnemonic in Presentation Manager and the ampersand does so in Qt, hence
  // "~Close" turns into "&Close".
  WinSetWindowText(Item(CancelButton), "~Close");
  EXPECT_EQ(cancel->text(), QStringLiteral("&Close")) << "a real label stays";
  auto* save = static_cast<QAbstractButton*>(Widget(SaveButton));
  // A button with its own bitmap faces gets no standard icon.
  EXPECT_TRUE(save->icon().isNull());
}

struct ShadeCase {
  const char* name;
  USHORT id;
  int shape;  // QFrame::Shape, or -1 for a captioned group frame
  int shadow;
  friend void PrintTo(const ShadeCase& row, std::ostream* os) { *os << row.name; }
};

class BorShade : public Bpmcc, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(BorShade, DrawsByItsStyleAndTakesNothing) {
  const ShadeCase& row = GetParam();
  QWidget* shade = Widget(row.id);
  EXPECT_EQ(shade->focusPolicy(), Qt::NoFocus);
  // Mouse events pass through to what lies beneath, so a frame drawn around or over other controls
  // does not block them.
  EXPECT_TRUE(shade->testAttribute(Qt::WA_TransparentForMouseEvents));
  // QGroupBox is not derived from QFrame, so the cast further down would give null for it; the
  // group case has to return here.
  if (row.shape < 0) {
    auto* group = dynamic_cast<QGroupBox*>(shade);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->title().isEmpty());
    return;
  }
  auto* frame = dynamic_cast<QFrame*>(shade);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frameShape(), QFrame::Shape(row.shape));
  EXPECT_EQ(frame->frameShadow(), QFrame::Shadow(row.shadow));
}

// The group row's shadow of 0 is a mere filler, since its test ends before the shadow is compared.
// The two rules differ only in direction.
INSTANTIATE_TEST_SUITE_P(Cases, BorShade,
                         ::testing::Values(ShadeCase{"CaptionedGroup", MethodFrame, -1, 0},
                                           ShadeCase{"SunkenPanel", SunkenFrame, QFrame::Panel, QFrame::Sunken},
                                           ShadeCase{"EtchedFrame", EtchedFrame, QFrame::Box, QFrame::Sunken},
                                           ShadeCase{"HorizontalRule", HorizontalRule, QFrame::HLine, QFrame::Sunken},
                                           ShadeCase{"VerticalRule", VerticalRule, QFrame::VLine, QFrame::Sunken}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
