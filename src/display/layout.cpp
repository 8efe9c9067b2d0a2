// SPDX-License-Identifier: GPL-2.0-or-later
// Text layout. A paragraph is broken at blanks, the only break character:
// words are taken onto a line while it is narrower than the window less
// its margins; a line that overflows gives its last word back to the next
// line, unless that word is its only one. Lines are stacked by the ascent
// of the font alone. Every width is measured again as the line grows, so
// the layout always agrees with the font the presentation space draws in.
#include "display/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "display/scroll.h"
#include "packages/settings_record.h"
#include "pm/gpi.h"

namespace {

// Margin on each side of a flush-left or flush-right line.
constexpr LONG Margin = 4;
// The longest joined text: with its terminator its length counts in 16 bits.
constexpr size_t MaxJoinedLength = 32766;

// One line as it is laid out.
struct Line {
  const char* start;  // its first character
  const char* scan;   // one past its last character
  SHORT words;
  SHORT width;
};

// TXTBOX_TOPRIGHT of count characters: the width and the ascent.
POINTL TopRight(HPS hps, const char* text, LONG count) {
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, count, text, TXTBOX_COUNT, box);
  return box[TXTBOX_TOPRIGHT];
}

LONG LengthOf(const Line& line) { return LONG(line.scan - line.start); }

const char* SkipBlanks(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

// Takes words onto the line until the text ends or the line is as wide as
// the limit. The blanks before a word belong to the line; the blank after
// the last word taken does not.
void TakeWords(HPS hps, Line& line, LONG limit) {
  do {
    line.scan = SkipBlanks(line.scan);
    while (*line.scan != ' ' && *line.scan != '\0') ++line.scan;
    line.words = SHORT(line.words + 1);
    line.width = SHORT(TopRight(hps, line.start, LengthOf(line)).x);
  } while (*line.scan != '\0' && line.width < limit);
}

// A line wider than the limit gives its last word back, when it has more
// than one: it then ends just before the blank that precedes that word.
void BackOff(Line& line, LONG limit) {
  if (line.width <= limit || line.words <= 1) return;
  --line.scan;
  while (*line.scan != ' ' && line.scan > line.start) --line.scan;
  line.words = SHORT(line.words - 1);
}

// The 16.16 extra per blank that stretches a line to the margins, in 32-bit
// arithmetic as the platform has it: the product wraps, the quotient is
// truncated toward zero.
FIXED JustifyExtra(const Line& line, const RECTL& layout) {
  const int64_t spare = int64_t(layout.xRight) - layout.xLeft - 2 * Margin - line.width;
  const LONG product = LONG(uint32_t(spare) * 65536u);
  return product / (line.words - 1);
}

// The line's start x; a justified line that is not the paragraph's last
// also gets its break extra, which extra receives (else it stays 0).
SHORT StartX(HPS hps, const Line& line, const RECTL& layout, USHORT alignment, FIXED* extra) {
  switch (alignment) {
    case AlignCentred: return SHORT((layout.xRight - line.width) / 2);
    case AlignRight: return SHORT(layout.xRight - Margin - line.width);
    default:
      if (Settings.JustifyText && line.words > 1 && *line.scan != '\0') {
        *extra = JustifyExtra(line, layout);
        GpiSetCharBreakExtra(hps, *extra);
      }
      return SHORT(Margin);
  }
}

LONG ClampToLong(int64_t value) { return LONG(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// A line is drawn when its baseline is not above the window's top edge and
// its top reaches above the bottom edge.
bool ReachesIntoWindow(LONG baseline, LONG ascent) {
  return baseline <= ScrollState.VisibleHeight && int64_t(baseline) + ascent > 0;
}

// Lays out the line that starts at scan and returns where the next one starts.
const char* LayOutLine(HPS hps, const char* scan, RECTL* layout, USHORT alignment, USHORT paint,
                       const LineDrawer* drawer) {
  Line line = {SkipBlanks(scan), nullptr, 0, 0};
  line.scan = line.start;
  const LONG limit = layout->xRight - 2 * Margin;
  TakeWords(hps, line, limit);
  BackOff(line, limit);
  const POINTL box = TopRight(hps, line.start, LengthOf(line));
  line.width = SHORT(box.x);
  FIXED extra = 0;
  const POINTL start = {StartX(hps, line, *layout, alignment, &extra),
                        ClampToLong(int64_t(layout->yTop) - box.y + ScrollState.PixelOffset)};
  GpiMove(hps, &start);
  if (paint && ReachesIntoWindow(start.y, box.y)) {
    if (drawer) {
      drawer->draw(hps, line.start, LengthOf(line), extra, drawer->context);
    } else {
      GpiCharString(hps, LengthOf(line), line.start);
    }
  }
  GpiSetCharBreakExtra(hps, 0);
  AdvanceLayout(layout, TopRight(hps, line.start, 1).y);
  return line.scan;
}

// The length of the pieces joined, at most MaxJoinedLength.
size_t JoinedLength(const TextPiece* piece) {
  size_t length = 0;
  for (; piece && length < MaxJoinedLength; piece = piece->Next) length += strnlen(piece->Text, TextPieceSize);
  return std::min(length, MaxJoinedLength);
}

}  // namespace

void LayoutParagraph(HPS hps, const char* paragraph, RECTL* layout, USHORT alignment, USHORT paint) {
  LayoutDrawnParagraph(hps, paragraph, layout, alignment, paint, nullptr);
}

void LayoutDrawnParagraph(HPS hps, const char* paragraph, RECTL* layout, USHORT alignment, USHORT paint,
                          const LineDrawer* drawer) {
  const char* scan = paragraph;
  do {
    scan = LayOutLine(hps, scan, layout, alignment, paint, drawer);
  } while (*scan != '\0');
}

char* JoinTextPieces(const TextPiece* first) {
  const size_t size = JoinedLength(first) + 1;
  char* joined = new (std::nothrow) char[size];
  if (joined) {
    joined[0] = '\0';
    for (const TextPiece* piece = first; piece; piece = piece->Next) AppendField(joined, size, piece->Text);
  }
  return joined;
}

void LayoutTextPieces(HPS hps, const TextPiece* first, RECTL* layout, USHORT alignment, USHORT paint) {
  char* joined = JoinTextPieces(first);
  LayoutParagraph(hps, joined ? joined : "", layout, alignment, paint);
  delete[] joined;
}

void AdvanceLayout(RECTL* layout, LONG height) {
  layout->yTop = ClampToLong(int64_t(layout->yTop) - height);
  const int64_t total = int64_t(ScrollState.TextHeight) + height;
  ScrollState.TextHeight = SHORT(std::clamp<int64_t>(total, INT16_MIN, INT16_MAX));
}
