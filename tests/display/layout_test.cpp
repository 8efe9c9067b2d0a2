// SPDX-License-Identifier: GPL-2.0-or-later
// Text layout against a recording presentation space with fixed metrics:
// letters 10 pixels wide, blanks 5, ascent 12. The layout rectangle starts
// at yTop 100 in a window 100 pixels high, so the first baseline is at 88.
#include "display/layout.h"

#include <cstdlib>
#include <new>

#include "display/scroll.h"
#include "display_fixture.h"
#include "shell/globals.h"

// Array allocations of this test program can be made to fail, to see how
// LayoutTextPieces takes a buffer it cannot get. All array forms are
// replaced together so that every array is made and freed the same way.
namespace {
// Read in the nothrow form of operator new[] and nowhere else, yet it acts on both forms, because
// the throwing one gets its block from there. The flag holds for the whole program, so whoever
// sets it must clear it before other code needs an array.
bool FailArrayAllocations = false;
}  // namespace

// Replacement allocation functions must stand in the global namespace, which is why the unnamed
// namespace closes above and opens again below. They serve every array allocation of the program,
// not just those of this source.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  // A request for 0 bytes is raised to 1, since malloc(0) may return null and that would pass for
  // a refused allocation.
  return FailArrayAllocations ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
  void* block = operator new[](size, std::nothrow);
  // Callers of plain new[] do not look for null, so a refusal has to reach them as the exception
  // they expect.
  if (!block) throw std::bad_alloc();
  return block;
}
void operator delete[](void* block) noexcept { std::free(block); }
// Which form of delete[] runs is decided by the compiler and the kind of new used. As the blocks
// come from malloc, each form has to end in free.
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// The tests call the layout functions directly, without a window. The layout takes its input from
// the text, the rectangle and the globals ScrollState and Settings, and its results are read from
// the recorded calls, the rectangle's yTop and ScrollState.TextHeight. The globals outlive a test,
// so SetUp gives them known values and TearDown puts them back.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    hps = PmSeamCreateRecordingPS(FixedMetrics());
    ScrollState = {100, 0, 0, 0, 0, 0};
    Settings.JustifyText = 0;
  }
  void TearDown() override {
    PmSeamDestroyRecordingPS(hps);
    ScrollState = {0, 0, 0, 0, 0, 0};
    Settings = InitialSettings;
  }
  // A RECTL is given as left, bottom, right, top, and y grows upwards. The layout therefore goes
  // down the page by lowering yTop: one line takes it from 100 to 88.
  RECTL Rect(LONG right, LONG top = 100) { return {0, 0, right, top}; }

  HPS hps = 0;
};

// FIXED keeps the fraction in its low 16 bits, so Px(37) is 2424832. Px(37) / 3 is an integer
// division and drops the rest, giving 808277, just as the row on truncation expects.
constexpr FIXED Px(LONG pixels) { return FIXED(pixels * 65536); }

TEST_F(Layout, BreaksPlacesAndJustifiesLines) {
  struct Row {
    const char* name;
    const char* text;
    LONG right;
    USHORT alignment;
    USHORT justify;
    std::vector<DrawnLine> lines;
  };
  // The numbers follow from 4 pixels of margin on either side. At right 100 a line may be 92 wide;
  // "In the" takes 55, which leaves 37 for its one gap. Centred it starts at (100 - 55) / 2 = 22,
  // flush right at 100 - 4 - 55 = 41. A run of blanks between words counts as one gap when the
  // rest is shared out, though each blank then receives the extra. Blanks kept at the end of a
  // line add to its width, so the extra can turn negative: 92 - 95 = -3.
  const Row rows[] = {
      {"empty paragraph", "", 100, AlignJustified, 0, {{4, 88, ""}}},
      {"blanks only", "    ", 100, AlignJustified, 1, {{4, 88, ""}}},
      {"one line flush left", "Let there be light", 300, AlignJustified, 1, {{4, 88, "Let there be light"}}},
      {"one line centred", "Let there be light", 300, AlignCentred, 1, {{67, 88, "Let there be light"}}},
      {"one line flush right", "Let there be light", 300, AlignRight, 1, {{131, 88, "Let there be light"}}},
      {"blanks at the start skipped", "   abc", 100, AlignJustified, 0, {{4, 88, "abc"}}},
      {"blanks between words kept", "a   b", 100, AlignJustified, 1, {{4, 88, "a   b"}}},
      {"tab and hyphen do not break", "well-known\tword", 100, AlignJustified, 1, {{4, 88, "well-known\tword"}}},
      {"last word moves down", "In the beginning", 100, AlignJustified, 0, {{4, 88, "In the"}, {4, 76, "beginning"}}},
      {"justified line stretched, last line not",
       "In the beginning",
       100,
       AlignJustified,
       1,
       {{4, 88, "In the", Px(37)}, {4, 76, "beginning"}}},
      {"extra truncated toward zero",
       "a b c d eeeeeeeeee",
       100,
       AlignJustified,
       1,
       {{4, 88, "a b c d", Px(37) / 3}, {4, 76, "eeeeeeeeee"}}},
      {"double blank takes the extra twice",
       "aaa  bbb ccc ddd",
       100,
       AlignJustified,
       1,
       {{4, 88, "aaa  bbb", Px(22)}, {4, 76, "ccc ddd"}}},
      {"run of blanks before the moved word stays",
       "aaaa bbbb   cccc",
       100,
       AlignJustified,
       1,
       {{4, 88, "aaaa bbbb  ", Px(-3)}, {4, 76, "cccc"}}},
      {"trailing blanks overflow: an empty line follows",
       "aaaa bbbb    ",
       100,
       AlignJustified,
       1,
       {{4, 88, "aaaa bbbb   ", Px(-8)}, {4, 76, ""}}},
      {"width at the limit kept whole", "aaaa bbbb cc", 93, AlignJustified, 0, {{4, 88, "aaaa bbbb"}, {4, 76, "cc"}}},
      {"one past the limit backs off", "aaaa bbbb cc", 92, AlignJustified, 0, {{4, 88, "aaaa"}, {4, 76, "bbbb cc"}}},
      {"a single overwide word is kept and not stretched",
       "Mahershalalhashbaz is",
       100,
       AlignJustified,
       1,
       {{4, 88, "Mahershalalhashbaz"}, {4, 76, "is"}}},
      {"centred lines", "In the beginning", 100, AlignCentred, 0, {{22, 88, "In the"}, {5, 76, "beginning"}}},
      {"flush right lines ignore JustifyText",
       "In the beginning",
       100,
       AlignRight,
       1,
       {{41, 88, "In the"}, {6, 76, "beginning"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PmSeamClearRecordedCalls(hps);
    // The layout adds to TextHeight, so without this reset a row would also count the lines of the
    // rows before it.
    ScrollState.TextHeight = 0;
    Settings.JustifyText = row.justify;
    RECTL layout = Rect(row.right);
    LayoutParagraph(hps, row.text, &layout, row.alignment, 1);
    EXPECT_EQ(DrawnLines(hps), row.lines);
    const LONG height = LONG(row.lines.size()) * FixedAscent;
    // Even a paragraph without text takes one line, so the first row ends with yTop at 88 and not
    // at 100.
    EXPECT_EQ(layout.yTop, 100 - height);
    EXPECT_EQ(ScrollState.TextHeight, height);
    // back() needs at least one such call. There is one because the extra is set to 0 after a line
    // whether or not it was stretched; an extra left in force would widen the blanks of whatever
    // is drawn next.
    EXPECT_EQ(CallsNamed(hps, "GpiSetCharBreakExtra").back().a, 0) << "no extra left behind";
  }
}

TEST_F(Layout, ExtraIsSetBeforeTheLineAndResetAfterEveryLine) {
  Settings.JustifyText = 1;
  RECTL layout = Rect(100);
  LayoutParagraph(hps, "In the beginning", &layout, AlignJustified, 1);
  std::vector<std::string> sequence;
  // One list for the three kinds of call keeps their order relative to each other, which separate
  // lists from CallsNamed would lose.
  for (const PmGpiCall& call : PmSeamRecordedCalls(hps)) {
    if (call.call == "GpiSetCharBreakExtra") sequence.push_back("extra " + std::to_string(call.a));
    if (call.call == "GpiMove") sequence.push_back("move " + std::to_string(call.a) + "," + std::to_string(call.b));
    if (call.call == "GpiCharString") sequence.push_back("draw " + call.text);
  }
  const std::vector<std::string> expected = {"extra " + std::to_string(Px(37)),
                                             "move 4,88",
                                             "draw In the",
                                             "extra 0",
                                             "move 4,76",
                                             "draw beginning",
                                             "extra 0"};
  EXPECT_EQ(sequence, expected);
}

TEST_F(Layout, LineHeightIsTheAscentOfTheLinesFirstCharacter) {
  RECTL layout = Rect(100);
  LayoutParagraph(hps, "In the beginning", &layout, AlignJustified, 1);
  LayoutParagraph(hps, "", &layout, AlignJustified, 1);
  std::vector<std::string> measuredAlone;
  for (const PmGpiCall& call : CallsNamed(hps, "GpiQueryTextBox")) {
    // Field c is the number of characters measured, so this picks the single characters out from
    // the measurements of whole lines. For the empty paragraph that one character is the
    // terminating NUL, hence the last expected string.
    if (call.c == 1) measuredAlone.push_back(call.text);
  }
  const std::vector<std::string> expected = {"I", "b", std::string(1, '\0')};
  EXPECT_EQ(measuredAlone, expected);
}

TEST_F(Layout, DrawsOnlyLinesThatReachIntoTheWindow) {
  struct Row {
    const char* name;
    LONG top;
    SHORT offset;
    LONG baseline;
    bool drawn;
  };
  // The baseline is top - 12 + offset. A line is drawn if its baseline is at most 100 and its top,
  // 12 above that, is greater than 0: baseline 101 is out, -11 has its top at 1 and is in, -12 has
  // its top at 0 and is out.
  const Row rows[] = {
      {"first line touches the top edge", 100, 0, 88, true},
      {"baseline at the top edge", 100, 12, 100, true},
      {"baseline above the top edge", 100, 13, 101, false},
      {"top of the line just inside the bottom edge", 1, 0, -11, true},
      {"top of the line at the bottom edge", 0, 0, -12, false},
      {"scrolled up below the bottom", -50, 20, -42, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PmSeamClearRecordedCalls(hps);
    ScrollState.PixelOffset = row.offset;
    ScrollState.TextHeight = 0;
    RECTL layout = Rect(100, row.top);
    LayoutParagraph(hps, "Amen", &layout, AlignJustified, 1);
    const std::vector<PmGpiCall> moves = CallsNamed(hps, "GpiMove");
    ASSERT_EQ(moves.size(), 1u) << "the position is set whether or not the line is drawn";
    EXPECT_EQ(moves[0].b, row.baseline);
    EXPECT_EQ(DrawnLines(hps).size(), row.drawn ? 1u : 0u);
    EXPECT_EQ(ScrollState.TextHeight, FixedAscent) << "drawn or not, the line takes its height";
  }
}

TEST_F(Layout, MeasuringPassPlacesTheSameLinesAndDrawsNothing) {
  Settings.JustifyText = 1;
  const char* text = "And God called the light Day, and the darkness he called Night.";
  std::vector<std::vector<PmGpiCall>> moves;
  std::vector<SHORT> heights;
  // Painting comes first and the recording is cleared in each round, so the check after the loop
  // that nothing was drawn speaks for the measuring pass alone.
  for (USHORT paint : {1, 0}) {
    PmSeamClearRecordedCalls(hps);
    ScrollState.TextHeight = 0;
    RECTL layout = Rect(150);
    LayoutParagraph(hps, text, &layout, AlignJustified, paint);
    moves.push_back(CallsNamed(hps, "GpiMove"));
    heights.push_back(ScrollState.TextHeight);
    EXPECT_EQ(layout.yTop, 100 - heights.back());
  }
  EXPECT_TRUE(DrawnLines(hps).empty());
  // The loop below indexes both lists by the length of the first, so unequal lengths have to stop
  // the test here.
  ASSERT_EQ(moves[0].size(), moves[1].size());
  for (size_t i = 0; i < moves[0].size(); ++i) {
    EXPECT_EQ(moves[0][i].a, moves[1][i].a);
    EXPECT_EQ(moves[0][i].b, moves[1][i].b);
  }
  EXPECT_EQ(heights[0], heights[1]);
  EXPECT_GT(heights[0], 3 * FixedAscent);
}

TEST_F(Layout, ParagraphsFollowOneAnotherDownThePage) {
  RECTL layout = Rect(100);
  ScrollState.TextHeight = 7;
  LayoutParagraph(hps, "In the beginning", &layout, AlignJustified, 1);
  LayoutParagraph(hps, "Amen", &layout, AlignCentred, 1);
  const std::vector<DrawnLine> expected = {{4, 88, "In the"}, {4, 76, "beginning"}, {30, 64, "Amen"}};
  EXPECT_EQ(DrawnLines(hps), expected);
  EXPECT_EQ(layout.yTop, 64);
  EXPECT_EQ(ScrollState.TextHeight, 7 + 36) << "the layout adds to the height, it does not reset it";
}

TEST_F(Layout, TextHeightStopsAtTheLargest16BitValue) {
  // Two lines of 12 would make 32784, more than a SHORT can hold. The height stays at the limit
  // instead of wrapping to a negative number.
  ScrollState.TextHeight = 32760;
  RECTL layout = Rect(100);
  LayoutParagraph(hps, "In the beginning", &layout, AlignJustified, 0);
  EXPECT_EQ(ScrollState.TextHeight, 32767);
  EXPECT_EQ(layout.yTop, 100 - 24) << "the layout itself goes on down";
}

// The words of a text, split at blanks, in order.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The blank added at the end closes the last word, which would otherwise be lost.
  for (char c : text + ' ') {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

TEST_F(Layout, AnyTextAndWidthLoseNoWordAndEnd) {
  unsigned seed = 12345;
  auto next = [&seed](unsigned range) {
    // The fixed seed makes the same texts on every run, so a failing round can be repeated. The
    // upper 16 bits are used because the low bits of such a generator repeat after short cycles.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  Settings.JustifyText = 1;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const unsigned length = next(400);
    for (unsigned i = 0; i < length; ++i) {
      // Blanks often, in runs; any other byte but NUL, high ones included.
      text += next(4) == 0 ? ' ' : char(1 + next(255));
    }
    // The widths run from -20 to 279, so once the margins are taken off there may be no room at
    // all. The layout must still put at least one word on a line, or it would not end.
    const LONG right = LONG(next(300)) - 20;
    SCOPED_TRACE("round " + std::to_string(round) + ", width " + std::to_string(right));
    PmSeamClearRecordedCalls(hps);
    ScrollState.TextHeight = 0;
    // With fewer than 400 characters the lines cannot reach the bottom of a window this high. All
    // of them are drawn, which lets the number of drawn lines stand for the height below.
    RECTL layout = Rect(right, 32767);
    ScrollState.VisibleHeight = 32767;
    LayoutParagraph(hps, text.c_str(), &layout, USHORT(round % 3), 1);
    std::string drawn;
    // The blank between lines keeps neighbouring words apart. It also makes a word cut in two
    // across lines show up as a difference.
    for (const DrawnLine& line : DrawnLines(hps)) drawn += line.text + ' ';
    EXPECT_EQ(WordsOf(drawn), WordsOf(text));
    EXPECT_EQ(ScrollState.TextHeight, LONG(DrawnLines(hps).size()) * FixedAscent);
  }
}

TEST_F(Layout, WithoutAPresentationSpaceNothingIsCountedAndTheLayoutEnds) {
  RECTL layout = Rect(100);
  // Without a space no text can be measured, so this also shows that the layout does not go on
  // looking for a line break that it cannot find.
  LayoutParagraph(NULLHANDLE, "In the beginning God created the heaven", &layout, AlignJustified, 1);
  EXPECT_EQ(layout.yTop, 100);
  EXPECT_EQ(ScrollState.TextHeight, 0);
}

TEST_F(Layout, PiecesAreJoinedWithoutSeparators) {
  struct Row {
    const char* name;
    std::vector<const char*> pieces;
    LONG right;
    std::vector<DrawnLine> lines;
  };
  const Row rows[] = {
      {"one piece", {"In the beginning God"}, 300, {{4, 88, "In the beginning God"}}},
      {"boundary inside a word", {"In the begin", "ning God"}, 300, {{4, 88, "In the beginning God"}}},
      {"word whole on the next line", {"In the begin", "ning"}, 100, {{4, 88, "In the"}, {4, 76, "beginning"}}},
      {"boundary at a blank", {"In the ", "beginning"}, 300, {{4, 88, "In the beginning"}}},
      {"three pieces in order", {"a", "b", "c"}, 300, {{4, 88, "abc"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The vector gets its full size before the pieces are linked, because Next points into it and
    // growing it would move them.
    std::vector<TextPiece> pieces(row.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      CopyField(pieces[i].Text, TextPieceSize, row.pieces[i]);
      pieces[i].Next = i + 1 < pieces.size() ? &pieces[i + 1] : nullptr;
    }
    PmSeamClearRecordedCalls(hps);
    RECTL layout = Rect(row.right);
    LayoutTextPieces(hps, &pieces[0], &layout, AlignJustified, 1);
    EXPECT_EQ(DrawnLines(hps), row.lines);
  }
}

TEST_F(Layout, JoinedTextIsCutAtTheLongest16BitCount) {
  // 130 pieces of 255 letters: 33,150 characters, one word.
  std::vector<TextPiece> pieces(130);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::memset(pieces[i].Text, 'a', TextPieceSize - 1);
    pieces[i].Text[TextPieceSize - 1] = '\0';
    pieces[i].Next = i + 1 < pieces.size() ? &pieces[i + 1] : nullptr;
  }
  RECTL layout = Rect(100);
  LayoutTextPieces(hps, &pieces[0], &layout, AlignJustified, 1);
  const std::vector<DrawnLine> lines = DrawnLines(hps);
  ASSERT_EQ(lines.size(), 1u);
  // Of the 33,150 characters 32,766 are kept; with the terminating NUL that makes 32,767, the
  // largest signed 16-bit value. They arrive as one line because a word that is too wide is not
  // split.
  EXPECT_EQ(lines[0].text, std::string(32766, 'a'));
}

TEST_F(Layout, TextThatCannotBeJoinedLeavesOneEmptyLine) {
  TextPiece piece = {"In the beginning", nullptr};
  RECTL layout = Rect(300);
  // The flag is on for this one call, so that the checks below and later tests get their arrays.
  // The failed join is then laid out like an empty paragraph, with one line of height 12.
  FailArrayAllocations = true;
  LayoutTextPieces(hps, &piece, &layout, AlignJustified, 1);
  FailArrayAllocations = false;
  const std::vector<DrawnLine> expected = {{4, 88, ""}};
  EXPECT_EQ(DrawnLines(hps), expected);
  EXPECT_EQ(ScrollState.TextHeight, FixedAscent);
}

}  // namespace
