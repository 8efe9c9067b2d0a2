// SPDX-License-Identifier: GPL-2.0-or-later
// The text is cut into blocks at the heading and paragraph codes. Each
// block loses its verse number codes before it is laid out, and a mask
// beside the text remembers which characters were a number: the lines are
// measured as if the numbers were words of the body font, so that a line
// breaks and justifies exactly as plain text would, and only their drawing
// differs. A number is drawn smaller and raised, and each run of a line
// starts where the line measured as plain text puts it.
#include "display/passage_layout.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "display/layout.h"
#include "display/paint_day.h"
#include "packages/package_layout.h"

namespace {

enum class Block { Paragraph, Heading };

// A paragraph's text and, for each of its characters, whether it belongs
// to a verse number; with what drawing a number needs.
struct NumberedText {
  FATTRS* attrs;
  const PackageEntry* entry;
  const char* text;
  const char* numbers;
};

// Space above a heading, and between two paragraphs, by the font size.
LONG HeadingGap(SHORT size) { return std::max(0, size * 2 / 3); }
LONG ParagraphGap(SHORT size) { return std::max(0, size / 3); }

// A verse number is two thirds of the font size, raised by a third.
SHORT NumberSize(SHORT size) { return SHORT(std::max(1, size * 2 / 3)); }
LONG NumberRaise(SHORT size) { return std::max(0, size / 3); }

// Draws a verse number from at, smaller and raised, in the body font's face.
void DrawNumber(HPS hps, const char* number, LONG count, POINTL at, const NumberedText& page) {
  const SHORT size = page.entry->FontSize;
  SelectPackageFont(hps, page.attrs, page.entry->FaceName, NumberSize(size), 0);
  const POINTL raised = {at.x, at.y + NumberRaise(size)};
  GpiMove(hps, &raised);
  GpiCharString(hps, count, number);
  SelectPackageFont(hps, page.attrs, page.entry->FaceName, size, 0);
}

// Where the line's character at offset starts: the body font's width of
// what comes before it, and the break extra of the blanks there.
LONG RunStart(HPS hps, const char* line, LONG offset, LONG lineX, FIXED extra) {
  if (offset == 0) return lineX;
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, offset, line, TXTBOX_COUNT, box);
  const int64_t blanks = std::count(line, line + offset, ' ');
  return LONG(lineX + box[TXTBOX_TOPRIGHT].x + (blanks * extra + 32768) / 65536);
}

// Draws a line run by run: the words as they are, each number as above,
// every run where the line measured as plain text puts it.
void DrawNumberedLine(HPS hps, const char* start, LONG count, FIXED extra, const void* context) {
  const auto& page = *static_cast<const NumberedText*>(context);
  const char* numbers = page.numbers + (start - page.text);
  POINTL line = {0, 0};
  GpiQueryCurrentPosition(hps, &line);
  for (LONG run = 0; run < count;) {
    LONG end = run + 1;
    while (end < count && numbers[end] == numbers[run]) ++end;
    const POINTL at = {RunStart(hps, start, run, line.x, extra), line.y};
    if (numbers[run]) {
      DrawNumber(hps, start + run, end - run, at, page);
    } else {
      GpiMove(hps, &at);
      GpiCharString(hps, end - run, start + run);
    }
    run = end;
  }
}

// Takes the verse number codes out of text[from, to) in place, marking the
// characters of each number in numbers, and drops the blanks at the end.
// Returns where the block now ends.
size_t CompactBlock(char* text, char* numbers, size_t from, size_t to) {
  size_t out = from;
  bool inNumber = false;
  for (size_t at = from; at < to; ++at) {
    const char c = text[at];
    if (c == VerseNumberCode) {
      inNumber = true;
      continue;
    }
    inNumber = inNumber && c != ' ';
    text[out] = c;
    numbers[out] = inNumber ? 1 : 0;
    ++out;
  }
  while (out > from && text[out - 1] == ' ') --out;
  return out;
}

bool HasWords(const char* block) { return block[std::strspn(block, " ")] != '\0'; }

void LayOutBlock(HPS hps, const NumberedText& page, Block kind, const char* block, RECTL* layout, USHORT paint) {
  const PackageEntry* entry = page.entry;
  if (kind == Block::Heading) {
    SelectPackageFont(hps, page.attrs, entry->FaceName, entry->FontSize, FATTR_SEL_BOLD);
    LayoutParagraph(hps, block, layout, AlignJustified, paint);
    SelectPackageFont(hps, page.attrs, entry->FaceName, entry->FontSize, 0);
    return;
  }
  const LineDrawer drawer = {DrawNumberedLine, &page};
  LayoutDrawnParagraph(hps, block, layout, AlignJustified, paint, &drawer);
}

// Lays out the blocks of the joined text one below the other.
void LayOutBlocks(HPS hps, const NumberedText& page, char* text, char* numbers, RECTL* layout, USHORT paint) {
  const size_t length = std::strlen(text);
  Block kind = Block::Paragraph;
  bool first = true;
  for (size_t from = 0; from <= length;) {
    size_t to = from;
    while (to < length && text[to] != HeadingCode && text[to] != ParagraphCode) ++to;
    const Block next = text[to] == HeadingCode ? Block::Heading : Block::Paragraph;
    text[CompactBlock(text, numbers, from, to)] = '\0';
    if (HasWords(text + from)) {
      const SHORT size = page.entry->FontSize;
      if (!first) AdvanceLayout(layout, kind == Block::Heading ? HeadingGap(size) : ParagraphGap(size));
      LayOutBlock(hps, page, kind, text + from, layout, paint);
      first = false;
    }
    kind = next;
    from = to + 1;
  }
}

}  // namespace

void LayoutPassages(HPS hps, FATTRS* attrs, const PackageEntry* entry, RECTL* layout, USHORT paint) {
  char* text = JoinTextPieces(&entry->FirstPiece);
  char* numbers = text ? new (std::nothrow) char[std::strlen(text) + 1] : nullptr;
  if (numbers) {
    const NumberedText page = {attrs, entry, text, numbers};
    LayOutBlocks(hps, page, text, numbers, layout, paint);
  } else {
    LayoutParagraph(hps, "", layout, AlignJustified, paint);
  }
  delete[] numbers;
  delete[] text;
}
