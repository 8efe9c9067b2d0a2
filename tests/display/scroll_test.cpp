// SPDX-License-Identifier: GPL-2.0-or-later
// Scrolling and relayout of a client window 300 x 400 pixels. Relayout
// measures the day, whose height a test sets through the font size: with
// these metrics a line is as high as its font size, and a reading without a
// marker has two lines (title and text).
#include "day_window.h"

namespace {

// The fixture swaps the base's presentation space for one in which a line's height equals its font
// size and nothing hangs below the baseline, so a day's height is the plain sum of its font sizes.
// Tests reach scrolling either through Relayout, which works out the numbers, or through SetState,
// which puts them in place directly.
class Scroll : public DayWindow {
 protected:
  void SetUp() override {
    DayWindow::SetUp();
    // The base class has already made a presentation space; it has to go before hps is
    // overwritten, or its handle would be lost.
    PmSeamDestroyRecordingPS(hps);
    // The three functions give the character width, the ascent and the descent for a character
    // box. With a descent of 0 the text height needs no allowance below the last line.
    hps = PmSeamCreateRecordingPS({[](unsigned char, LONG, USHORT) { return LONG(10); }, [](LONG box) { return box; },
                                   [](LONG) { return LONG(0); }});
    PmSeamUseRecordingPS(ClientWindow, hps);
    SizeClientTo(300, 400);
  }
  // A day of textHeight pixels: readings of two lines each, the first one
  // taking what is odd.
  void UseDayOfHeight(LONG textHeight) {
    // A height of 419 gives one reading of three 1 pixel lines, leaving 416, and then one of two
    // lines at size 208. A height of 0 gives no readings. An odd height has to be at least 3,
    // because the first reading takes that much.
    std::vector<PackageEntry*> entries;
    LONG rest = textHeight;
    if (rest % 2) {
      entries.push_back(NewEntry("", "", '|', "", "Serif", 1));  // three lines of 1 pixel
      rest -= 3;
    }
    // The rest is even here, so halving it loses nothing and the loop ends at exactly 0. Sizes
    // stop at 1000: a height of 2400 becomes one reading at 1000 and one at 200.
    while (rest > 0) {
      const LONG size = std::min<LONG>(rest / 2, 1000);
      entries.push_back(NewEntry("", "", '\0', "", "Serif", SHORT(size)));
      rest -= 2 * size;
    }
    UseEntries(entries);
  }
  // Sets the state as a relayout leaves it, without one.
  void SetState(SHORT visible, SHORT text, SHORT position, SHORT range) {
    // The members without a parameter, PixelOffset among them, become 0. A test that needs another
    // offset sets it after this call.
    ScrollState = {visible, text, position, range, 0, 0};
    // The scroll bar keeps a position and range of its own, so it gets the same values; otherwise
    // BarPosition would report what an earlier step left there.
    WinSendMsg(ScrollBar(), SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(0, range));
  }
  void Send(USHORT command, USHORT slider = 0) {
    WinSendMsg(ClientWindow, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(slider, command));
  }
  SHORT BarPosition() { return SHORT(SHORT1FROMMR(WinSendMsg(ScrollBar(), SBM_QUERYPOS, MPVOID, MPVOID))); }
};

// The range is the hidden height divided by 20, plus 1, with the division cutting towards zero:
// 100 / 20 + 1 = 6 and 19 / 20 + 1 = 1. Shorter texts follow the same rule, so -39 gives -1 + 1 =
// 0, -40 gives -1 and an empty day -400 / 20 + 1 = -19.
TEST_F(Scroll, RelayoutSetsTheRangeFromTheHiddenHeight) {
  struct Row {
    const char* name;
    LONG textHeight;
    SHORT range;
  };
  const Row rows[] = {
      {"100 pixels taller", 500, 6}, {"1000 pixels taller", 1400, 51},  {"20 pixels taller", 420, 2},
      {"19 pixels taller", 419, 1},  {"as tall as the window", 400, 1}, {"20 pixels shorter", 380, 0},
      {"39 pixels shorter", 361, 0}, {"40 pixels shorter", 360, -1},    {"empty day", 0, -19},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UseDayOfHeight(row.textHeight);
    // Position 3, range 9 and the offset of 33 below are leftovers that the relayout has to
    // replace, so the zeros expected afterwards cannot come from the starting state.
    SetState(400, 0, 3, 9);
    ScrollState.PixelOffset = 33;
    Relayout(0);
    EXPECT_EQ(ScrollState.TextHeight, row.textHeight);
    EXPECT_EQ(ScrollState.VisibleHeight, 400);
    EXPECT_EQ(ScrollState.ScrollRange, row.range);
    EXPECT_EQ(ScrollState.ScrollPosition, 0);
    EXPECT_EQ(ScrollState.PixelOffset, 0);
    const MRESULT range = WinSendMsg(ScrollBar(), SBM_QUERYRANGE, MPVOID, MPVOID);
    EXPECT_EQ(SHORT(SHORT1FROMMR(range)), 0);
    // The cast back to SHORT matters for the negative ranges: the message result holds an unsigned
    // half, in which -19 would read as 65517.
    EXPECT_EQ(SHORT(SHORT2FROMMR(range)), row.range);
    EXPECT_EQ(BarPosition(), 0);
  }
}

TEST_F(Scroll, RelayoutMeasuresWithoutDrawing) {
  UseDayOfHeight(500);
  Relayout(0);
  EXPECT_TRUE(DrawnLines(hps).empty());
  EXPECT_TRUE(CallsNamed(hps, "WinFillRect").empty());
}

// The offset is hidden height * position / range, rounded down: 100 * 1 / 6 = 16 and 1000 * 20 /
// 51 = 392. A page of 20 positions thus moves slightly less than the 400 visible pixels, so no
// text is skipped. Where the text is no taller than the window the offset stays 0, also with range
// 0, where the division would have no result.
TEST_F(Scroll, CommandsMoveThePositionAndTheOffset) {
  struct Row {
    const char* name;
    SHORT visible, text, position, range;
    USHORT command;
    USHORT slider;
    SHORT newPosition;
    SHORT offset;
  };
  const Row rows[] = {
      {"line down from the top", 400, 500, 0, 6, SB_LINEDOWN, 0, 1, 16},
      {"line up", 400, 500, 4, 6, SB_LINEUP, 0, 3, 50},
      {"line up at the top stays", 400, 500, 0, 6, SB_LINEUP, 0, 0, 0},
      {"line down at the end stays", 400, 500, 6, 6, SB_LINEDOWN, 0, 6, 100},
      {"page down by a visible height", 400, 1400, 0, 51, SB_PAGEDOWN, 0, 20, 392},
      {"page down stops at the end", 400, 1400, 45, 51, SB_PAGEDOWN, 0, 51, 1000},
      {"page up", 400, 1400, 30, 51, SB_PAGEUP, 0, 10, 196},
      {"page up stops at the top", 400, 1400, 5, 51, SB_PAGEUP, 0, 0, 0},
      {"slider released", 400, 1400, 0, 51, SB_SLIDERPOSITION, 17, 17, 333},
      {"slider position taken without a bound check", 400, 500, 0, 6, SB_SLIDERPOSITION, 9, 9, 150},
      {"text as tall as the window: a page is no step", 400, 400, 0, 1, SB_PAGEDOWN, 0, 0, 0},
      {"text as tall as the window: the text does not move", 400, 400, 0, 1, SB_LINEDOWN, 0, 1, 0},
      {"text 10 pixels shorter: a page down is no step", 400, 390, 0, 1, SB_PAGEDOWN, 0, 0, 0},
      {"text 10 pixels shorter: a page up is no step", 400, 390, 1, 1, SB_PAGEUP, 0, 1, 0},
      {"text 10 pixels shorter: line down moves no text", 400, 390, 0, 1, SB_LINEDOWN, 0, 1, 0},
      {"text shorter, range 0: line down stays", 400, 370, 0, 0, SB_LINEDOWN, 0, 0, 0},
      {"text shorter, range 0: the slider moves no text", 400, 370, 0, 0, SB_SLIDERPOSITION, 3, 3, 0},
      {"text shorter, range 0: page up stays at the top", 400, 370, 0, 0, SB_PAGEUP, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetState(row.visible, row.text, row.position, row.range);
    Send(row.command, row.slider);
    EXPECT_EQ(ScrollState.ScrollPosition, row.newPosition);
    EXPECT_EQ(ScrollState.PixelOffset, row.offset);
    EXPECT_EQ(ScrollState.TextHeight, row.text) << "scrolling measures nothing";
    EXPECT_EQ(ScrollState.ScrollRange, row.range);
  }
}

TEST_F(Scroll, EveryPositionOfAHundredHiddenPixels) {
  // These are 100 * position / 6 rounded down, so the steps are 16 or 17 pixels wide. The last
  // position gives exactly 100, which brings the end of the text into view.
  const SHORT offsets[] = {0, 16, 33, 50, 66, 83, 100};
  for (SHORT position = 0; position <= 6; ++position) {
    SCOPED_TRACE(position);
    SetState(400, 500, 0, 6);
    Send(SB_SLIDERPOSITION, USHORT(position));
    EXPECT_EQ(ScrollState.PixelOffset, offsets[position]);
  }
}

TEST_F(Scroll, UnchangedPositionStillSetsTheSlider) {
  SetState(400, 500, 6, 6);
  // Only the bar is moved here, while ScrollState stays at 6. The line down cannot change the
  // position, yet the bar has to be put back to it.
  WinSendMsg(ScrollBar(), SBM_SETPOS, MPFROMSHORT(2), MPVOID);
  Send(SB_LINEDOWN);
  EXPECT_EQ(BarPosition(), 6);
  SetState(400, 500, 0, 6);
  WinSendMsg(ScrollBar(), SBM_SETPOS, MPFROMSHORT(4), MPVOID);
  Send(SB_LINEUP);
  EXPECT_EQ(BarPosition(), 0);
}

// A drag takes effect on release, through SB_SLIDERPOSITION, and not while it is tracked. Were the
// slider value of 5 taken here, the offset would become 83 instead of staying 33.
TEST_F(Scroll, DraggingAndEndingMoveNothing) {
  for (USHORT command : {USHORT(SB_SLIDERTRACK), USHORT(SB_ENDSCROLL), USHORT(99)}) {
    SCOPED_TRACE(command);
    SetState(400, 500, 2, 6);
    ScrollState.PixelOffset = 33;
    Send(command, 5);
    EXPECT_EQ(ScrollState.ScrollPosition, 2);
    EXPECT_EQ(ScrollState.PixelOffset, 33);
    EXPECT_EQ(BarPosition(), 2);
  }
}

TEST_F(Scroll, RepaintDrawsTheDayMovedUpByTheOffset) {
  UseDayOfHeight(500);
  Relayout(0);
  Send(SB_LINEDOWN);
  ASSERT_EQ(ScrollState.PixelOffset, 16);
  // Without this, moves[0] could come from the measuring done by the relayout and not from the
  // paint.
  PmSeamClearRecordedCalls(hps);
  PaintDay(ClientWindow, 1);
  const std::vector<PmGpiCall> moves = CallsNamed(hps, "GpiMove");
  ASSERT_FALSE(moves.empty());
  // Window coordinates grow upwards from the bottom edge, so scrolling down adds the offset to y:
  // the baseline moves from 150 to 166.
  EXPECT_EQ(moves[0].b, 400 - 250 + 16) << "the first line of 250 pixels, 16 higher";
}

// Lines stand one ascent apart, so the last baseline ends the text height;
// at the end of the scroll the part of the last line below its baseline
// must be in the window too.
TEST_F(Scroll, TheLastLineShowsWholeAtTheEndOfTheScroll) {
  PmSeamDestroyRecordingPS(hps);
  // Here the descent is a quarter of the box, 5 pixels at font size 20, unlike the 0 of the
  // fixture.
  hps = PmSeamCreateRecordingPS({[](unsigned char, LONG, USHORT) { return LONG(10); }, [](LONG box) { return box; },
                                 [](LONG box) { return box / 4; }});
  PmSeamUseRecordingPS(ClientWindow, hps);
  std::vector<PackageEntry*> entries;
  for (int i = 0; i < 30; ++i) entries.push_back(NewEntry("Plan", "Text", '~', "(day 352 of 365)", "Serif", 20));
  UseEntries(entries);
  Relayout(0);
  // The marker gives each reading a third line, so the height is 1800. The last baseline therefore
  // needs an offset of 1405, not 1400, to stand 5 pixels above the bottom edge.
  ASSERT_EQ(ScrollState.TextHeight, 30 * 3 * 20);
  Send(SB_SLIDERPOSITION, USHORT(ScrollState.ScrollRange));
  PmSeamClearRecordedCalls(hps);
  PaintDay(ClientWindow, 1);
  const std::vector<DrawnLine> lines = DrawnLines(hps);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "(day 352 of 365)");
  EXPECT_EQ(lines.back().y - 20 / 4, 0) << "the descent of the last line ends at the bottom edge";
  const SHORT end = ScrollState.PixelOffset;
  Send(SB_LINEDOWN);
  EXPECT_EQ(ScrollState.PixelOffset, end) << "there is nothing further to scroll";
}

TEST_F(Scroll, ResizingReturnsToTheTop) {
  UseDayOfHeight(1400);
  Relayout(0);
  Send(SB_PAGEDOWN);
  // The position has to have left 0 first, or the return to the top would prove nothing.
  ASSERT_EQ(ScrollState.ScrollPosition, 20);
  SizeClientTo(300, 300);
  EXPECT_EQ(ScrollState.ScrollPosition, 0);
  EXPECT_EQ(ScrollState.PixelOffset, 0);
  EXPECT_EQ(ScrollState.VisibleHeight, 300);
  // The new height counts in the range: 1100 / 20 + 1 = 56, where the window of 400 pixels had 51.
  EXPECT_EQ(ScrollState.ScrollRange, (1400 - 300) / 20 + 1);
  EXPECT_EQ(BarPosition(), 0);
}

}  // namespace
