// SPDX-License-Identifier: GPL-2.0-or-later
// The scroll bar: position and range only by messages, the slider sized as
// visible / total, and what each click or drag reports to the owner.
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "pm/win.h"
#include "support/win/frame_fixture.h"
#include "win/internal.h"

namespace {

// Drives one vertical scroll bar from both sides. The fixture builds a frame, puts the bar at
// position 4 in the range 0 to 10 with a third of the content visible, and then empties the
// record, so a test sees just what it causes itself. Tests act through SBM_ messages or through
// mouse and wheel events given to the Qt widget. They then compare the WM_VSCROLL messages
// recorded at the client window, whose mp2 holds the position in the low half and the command in
// the high half, with the position that the bar and its widget report.
class ScrollBar : public FrameTestBase {
 protected:
  void SetUp() override {
    FrameTestBase::SetUp();
    CreateFrame();
    ShowFrameAt(0, 0, 300, 400);
    bar_ = WinWindowFromID(frame_, FID_VERTSCROLL);
    // The cast gives null if the bar's widget is of another class. The assertion then fails in
    // SetUp, and GoogleTest skips the test body, which would use the pointer.
    widget_ = dynamic_cast<QScrollBar*>(PmWidgetOfWindow(bar_));
    ASSERT_NE(widget_, nullptr);
    WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(4), MPFROM2SHORT(0, 10));
    WinSendMsg(bar_, SBM_SETTHUMBSIZE, MPFROM2SHORT(100, 300), MPVOID);
    ClearRecorded();
  }

  // The centre of a part of the bar, in the bar's own coordinates.
  QPoint PartCentre(QStyle::SubControl part) {
    // The style works out each part's rectangle from this option, so range, position and page step
    // must match the widget. A wrong page step would give the slider another length and shift the
    // page areas above and below it, and the clicks would land on the wrong part.
    QStyleOptionSlider option;
    option.initFrom(widget_);
    option.subControls = QStyle::SC_All;
    option.orientation = widget_->orientation();
    option.minimum = widget_->minimum();
    option.maximum = widget_->maximum();
    option.sliderPosition = widget_->sliderPosition();
    option.sliderValue = widget_->value();
    option.singleStep = widget_->singleStep();
    option.pageStep = widget_->pageStep();
    return widget_->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, widget_).center();
  }

  // Asks by message, as a program would. Tests compare it with the widget's sliderPosition() to
  // show that both agree.
  USHORT Position() { return SHORT1FROMMR(WinSendMsg(bar_, SBM_QUERYPOS, MPVOID, MPVOID)); }

  HWND bar_ = 0;
  QScrollBar* widget_ = nullptr;
};

TEST_F(ScrollBar, MessagesSetAndQueryPositionAndRange) {
  EXPECT_EQ(Position(), 4);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar_, SBM_QUERYRANGE, MPVOID, MPVOID)), Pair(0, 10));
  EXPECT_TRUE(WinSendMsg(bar_, SBM_SETPOS, MPFROMSHORT(7), MPVOID));
  EXPECT_EQ(Position(), 7);
  EXPECT_EQ(widget_->sliderPosition(), 7);
  // 99 lies past the last position, so the bar stops at 10.
  WinSendMsg(bar_, SBM_SETPOS, MPFROMSHORT(99), MPVOID);
  EXPECT_EQ(Position(), 10) << "kept inside the range";
  EXPECT_TRUE(widget_->isEnabled());
}

TEST_F(ScrollBar, SliderIsVisibleOverTotalOfTheTrack) {
  // Qt draws the slider as pageStep / (range + pageStep): 5 / 15 = 100 / 300.
  EXPECT_EQ(widget_->pageStep(), 5);
  // With everything visible, page / (10 + page) would have to be 1, which no finite page step
  // reaches. The test therefore asks for a large one: 1000 / 1010 already covers 99 percent of the
  // track.
  WinSendMsg(bar_, SBM_SETTHUMBSIZE, MPFROM2SHORT(300, 300), MPVOID);
  EXPECT_GT(widget_->pageStep(), 1000) << "all visible: the slider fills the track";
}

TEST_F(ScrollBar, EmptyRangeDisablesTheBarAndNothingIsReported) {
  // First and last are equal, so there is nowhere to scroll. The range is still kept and returned
  // as 5, 5.
  WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(5, 5));
  EXPECT_FALSE(widget_->isEnabled());
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bar_, SBM_QUERYRANGE, MPVOID, MPVOID)), Pair(5, 5));
  QTest::mouseClick(widget_, Qt::LeftButton, Qt::NoModifier, QPoint(widget_->width() / 2, widget_->height() - 3));
  // Pumping first means that a report which was posted instead of sent would be caught too.
  PumpUntilIdle();
  EXPECT_TRUE(RecordedFor(client_, {WM_VSCROLL}).empty());
}

// GoogleTest finds PrintTo through the type and prints the row's name on failure, not its raw
// bytes.
struct ClickCase {
  const char* name;
  QStyle::SubControl part;
  USHORT command;
  friend void PrintTo(const ClickCase& row, std::ostream* os) { *os << row.name; }
};

class ScrollBarClick : public ScrollBar, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScrollBarClick, ReportsTheCommandThenEndScrollAndTheSliderStays) {
  const ClickCase& row = GetParam();
  QTest::mouseClick(widget_, Qt::LeftButton, Qt::NoModifier, PartCentre(row.part));
  const ULONG_PTR id = FID_VERTSCROLL;
  // One press and release gives two reports, both with position 4, since nothing here answers with
  // SBM_SETPOS.
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_VSCROLL}), {{WM_VSCROLL, Via::Sent, id, Pair(4, row.command)},
                                                                {WM_VSCROLL, Via::Sent, id, Pair(4, SB_ENDSCROLL)}}));
  EXPECT_EQ(Position(), 4);
  EXPECT_EQ(widget_->sliderPosition(), 4) << "only the program moves the slider";
}

// The page rows need free track on both sides of the slider. Position 4 of 10 gives that; at 0
// there would be no area above it to click.
INSTANTIATE_TEST_SUITE_P(Parts, ScrollBarClick,
                         ::testing::Values(ClickCase{"DownArrow", QStyle::SC_ScrollBarAddLine, SB_LINEDOWN},
                                           ClickCase{"UpArrow", QStyle::SC_ScrollBarSubLine, SB_LINEUP},
                                           ClickCase{"BelowTheSlider", QStyle::SC_ScrollBarAddPage, SB_PAGEDOWN},
                                           ClickCase{"AboveTheSlider", QStyle::SC_ScrollBarSubPage, SB_PAGEUP}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(ScrollBar, ProgramMovesTheSliderInAnswer) {
  // The report is sent, so this handler runs while the click is still being processed and
  // SBM_SETPOS reaches the bar in the middle of it. Just SB_LINEDOWN moves the slider; the
  // SB_ENDSCROLL that follows changes nothing.
  SetRecorderHandler([this](HWND, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
    if (msg == WM_VSCROLL && SHORT2FROMMP(mp2) == SB_LINEDOWN) WinSendMsg(bar_, SBM_SETPOS, MPFROMSHORT(5), MPVOID);
    return std::nullopt;
  });
  QTest::mouseClick(widget_, Qt::LeftButton, Qt::NoModifier, PartCentre(QStyle::SC_ScrollBarAddLine));
  EXPECT_EQ(Position(), 5);
  EXPECT_EQ(widget_->sliderPosition(), 5);
}

TEST_F(ScrollBar, DragTracksThenReportsTheReleasePosition) {
  const QPoint start = PartCentre(QStyle::SC_ScrollBarSlider);
  // Two pixels above the lower edge is beyond the slider's travel, so the drag ends at the last
  // position, 10.
  const QPoint end(start.x(), widget_->height() - 2);
  QTest::mousePress(widget_, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(widget_, end);
  QTest::mouseRelease(widget_, Qt::LeftButton, Qt::NoModifier, end);
  const std::vector<RecordedMessage> got = RecordedFor(client_, {WM_VSCROLL});
  // The number of tracking reports may vary, so the test checks the first report and the last two.
  // Fewer than three would also make the iterators below meaningless.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(SHORT2FROMMP(MPARAM(got[0].mp2)), SB_SLIDERTRACK);
  // The release reports 10, where the slider was let go. The closing message carries 4 again,
  // because the owner never set a new position.
  EXPECT_TRUE(
      SameMessages({got.end() - 2, got.end()}, {{WM_VSCROLL, Via::Sent, FID_VERTSCROLL, Pair(10, SB_SLIDERPOSITION)},
                                                {WM_VSCROLL, Via::Sent, FID_VERTSCROLL, Pair(4, SB_ENDSCROLL)}}));
  EXPECT_EQ(Position(), 4);
  EXPECT_EQ(widget_->sliderPosition(), 4) << "without SBM_SETPOS the slider goes back";
}

TEST_F(ScrollBar, WheelOverTheBarScrollsThreeLinesPerNotch) {
  const QPointF inside(widget_->width() / 2.0, widget_->height() / 2.0);
  // An angle delta of 120 is one wheel notch, and positive means away from the user, so the bar
  // reports upwards. sendEvent returns after the event is handled, so no pumping is needed before
  // the check.
  QWheelEvent wheel(inside, widget_->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget_, &wheel);
  const ULONG_PTR up = Pair(4, SB_LINEUP);
  EXPECT_TRUE(SameMessages(RecordedFor(client_, {WM_VSCROLL}),
                           {{WM_VSCROLL, Via::Sent, FID_VERTSCROLL, up},
                            {WM_VSCROLL, Via::Sent, FID_VERTSCROLL, up},
                            {WM_VSCROLL, Via::Sent, FID_VERTSCROLL, up},
                            {WM_VSCROLL, Via::Sent, FID_VERTSCROLL, Pair(4, SB_ENDSCROLL)}}));
}

}  // namespace
