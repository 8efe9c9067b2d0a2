// The view: paragraphs (chapter headings, verses, a message) broken into
// lines that fit the window, painted from the first line shown down.
#include "tools/tomus/passage_view.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/tomus/kjv_text.h"

namespace {

// Turns a passage or a message into paragraphs, breaks them into lines for the client's current
// width, and keeps both in one shared View, so the code serves a single client window. ShowPassage
// and ShowMessage replace the paragraphs, LayoutView measures the font and rebuilds the lines, and
// ScrollTo clamps the first line shown, sets the scroll bar and asks for a repaint. PaintView
// draws from the stored lines, so layout has to run after the text or the width changes.
constexpr LONG Margin = 8;
constexpr LONG TextSize = 16;
constexpr LONG TextFont = 1;
constexpr LONG HeadingFont = 2;
constexpr int MaxChapters = 10;

struct Paragraph {
  std::string text;
  bool heading;
  bool highlighted;
};

// Each line carries its own copy of the text and flags, so painting does not go back to the
// paragraphs.
struct Line {
  std::string text;
  bool heading;
  bool highlighted;
};

struct View {
  std::vector<Paragraph> paragraphs;
  std::vector<Line> lines;
  LONG lineHeight = TextSize + 4;
  LONG ascent = TextSize;
  int top = 0;           // index of the first line shown
  int firstMarked = -1;  // the first highlighted line, shown near the top
};

View& TheView() {
  static View view;
  return view;
}

// Outline fonts scale to the character box, so the box is set along with the font. It has to run
// before text is measured or drawn in a presentation space, since both use the font selected
// there.
void SelectFont(HPS hps, LONG lcid) {
  FATTRS attrs = {};
  attrs.usRecordLength = sizeof attrs;
  attrs.fsSelection = lcid == HeadingFont ? FATTR_SEL_BOLD : 0;
  std::snprintf(attrs.szFacename, sizeof attrs.szFacename, "%s", "Liberation Serif");
  attrs.fsFontUse = FATTR_FONTUSE_OUTLINE;
  GpiCreateLogFont(hps, nullptr, lcid, &attrs);
  GpiSetCharSet(hps, lcid);
  const SIZEF box = {MAKEFIXED(TextSize, 0), MAKEFIXED(TextSize, 0)};
  GpiSetCharBox(hps, &box);
}

LONG TextWidth(HPS hps, const std::string& text) {
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, LONG(text.size()), text.c_str(), TXTBOX_COUNT, box);
  return box[TXTBOX_TOPRIGHT].x;
}

// Breaks a paragraph into lines no wider than width, at blanks; a word
// wider than the window stands on a line of its own.
void BreakParagraph(HPS hps, const Paragraph& paragraph, LONG width, std::vector<Line>* lines) {
  std::string line;
  size_t at = 0;
  while (at <= paragraph.text.size()) {
    size_t end = paragraph.text.find(' ', at);
    if (end == std::string::npos) end = paragraph.text.size();
    const std::string word = paragraph.text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line is closed just before the word that would overflow it. The test for an empty line
    // lets a word that is too wide through, where otherwise an empty line would come before it.
    if (!line.empty() && TextWidth(hps, longer) > width) {
      lines->push_back({line, paragraph.heading, paragraph.highlighted});
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  // The last line is still open when the loop ends. An empty paragraph also ends here and gives
  // one blank line.
  lines->push_back({line, paragraph.heading, paragraph.highlighted});
}

int VisibleLines(HWND client) {
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  // With a height of 400 and lines of 20, (400 - 16) / 20 gives 19 whole lines. The minimum of 1
  // keeps paging moving in a tiny window.
  return std::max<int>(1, (rect.yTop - rect.yBottom - 2 * Margin) / TheView().lineHeight);
}

// The highest top that still fills the window: 50 lines with 19 visible give 31, and a text that
// fits gives 0.
int LastTop(HWND client) { return std::max(0, int(TheView().lines.size()) - VisibleLines(client)); }

void UpdateScrollBar(HWND client) {
  const HWND bar = WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_VERTSCROLL);
  WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(TheView().top), MPFROM2SHORT(0, LastTop(client)));
  WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(VisibleLines(client), TheView().lines.size()), MPVOID);
}

// Callers may pass a top out of range, even a negative one; it is clamped here before the scroll
// bar and the painting use it.
void ScrollTo(HWND client, int top) {
  TheView().top = std::clamp(top, 0, LastTop(client));
  UpdateScrollBar(client);
  WinInvalidateRect(client, nullptr, FALSE);
}

// Verses matter just in the first and last chapters, and verse 0 leaves that end open to the whole
// chapter. For 1:31-2:3, verse 1:31 passes both tests, 1:30 fails the first and 2:4 fails the
// second.
bool IsMarked(const Passage& passage, int chapter, int verse) {
  const bool afterStart = chapter > passage.firstChapter ||
                          (chapter == passage.firstChapter && (passage.firstVerse == 0 || verse >= passage.firstVerse));
  const bool beforeEnd = chapter < passage.lastChapter ||
                         (chapter == passage.lastChapter && (passage.lastVerse == 0 || verse <= passage.lastVerse));
  return afterStart && beforeEnd;
}

void ShowParagraphs(HWND client, std::vector<Paragraph> paragraphs) {
  TheView().paragraphs = std::move(paragraphs);
  LayoutView(client);
  // LayoutView has just set firstMarked, so it must run first. One line of context stays above the
  // mark; with nothing marked, -1 - 1 = -2 is clamped to the top.
  ScrollTo(client, TheView().firstMarked - 1);
}

}  // namespace

void ShowPassage(HWND client, const Passage& passage) {
  std::vector<Paragraph> paragraphs;
  // Both ends count, hence the minus one: a passage from chapter 5 to 20 stops at 5 + 10 - 1 = 14.
  const int lastChapter = std::min(passage.lastChapter, passage.firstChapter + MaxChapters - 1);
  for (int chapter = passage.firstChapter; chapter <= lastChapter; ++chapter) {
    paragraphs.push_back({std::string(BookName(passage.book)) + " " + std::to_string(chapter), true, false});
    for (int verse = 1; verse <= VerseCount(passage.book, chapter); ++verse) {
      paragraphs.push_back({std::to_string(verse) + " " + VerseText(passage.book, chapter, verse), false,
                            IsMarked(passage, chapter, verse)});
    }
  }
  ShowParagraphs(client, std::move(paragraphs));
}

void ShowMessage(HWND client, const std::string& text) { ShowParagraphs(client, {{text, false, false}}); }

void LayoutView(HWND client) {
  View& view = TheView();
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  const LONG width = std::max<LONG>(rect.xRight - rect.xLeft - 2 * Margin, 1);
  const HPS hps = WinGetPS(client);
  SelectFont(hps, TextFont);
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, 1, "M", TXTBOX_COUNT, box);
  view.ascent = box[TXTBOX_TOPRIGHT].y;
  // The bottom of the text box lies at or below the baseline, so subtracting it adds the descent:
  // an ascent of 14 and a bottom of -4 give 14 + 4 + 4 = 22. Headings share this height, which
  // lets scrolling count in lines.
  view.lineHeight = std::max<LONG>(view.ascent - box[TXTBOX_BOTTOMLEFT].y + 4, 1);
  view.lines.clear();
  view.firstMarked = -1;
  for (const Paragraph& paragraph : view.paragraphs) {
    SelectFont(hps, paragraph.heading ? HeadingFont : TextFont);
    if (paragraph.highlighted && view.firstMarked < 0) view.firstMarked = int(view.lines.size());
    BreakParagraph(hps, paragraph, width, &view.lines);
  }
  WinReleasePS(hps);
  // A new width can leave fewer lines than before, so the old top is clamped again.
  ScrollTo(client, view.top);
}

void PaintView(HWND client) {
  RECTL dirty, rect;
  const HPS hps = WinBeginPaint(client, 0, &dirty);
  WinQueryWindowRect(client, &rect);
  WinFillRect(hps, &rect, CLR_WHITE);
  const View& view = TheView();
  LONG yTop = rect.yTop - Margin;
  // Window coordinates grow upward, so yTop falls with each line. The loop ends below the bottom
  // edge, and a line that fits in part is still drawn.
  for (size_t i = size_t(view.top); i < view.lines.size() && yTop > 0; ++i, yTop -= view.lineHeight) {
    const Line& line = view.lines[i];
    if (line.highlighted) {
      // The band goes down before the text, which it would otherwise cover.
      const RECTL band = {0, yTop - view.lineHeight, rect.xRight, yTop};
      WinFillRect(hps, &band, CLR_YELLOW);
    }
    SelectFont(hps, line.heading ? HeadingFont : TextFont);
    GpiSetColor(hps, line.heading ? CLR_DARKBLUE : CLR_BLACK);
    // Text is placed by its baseline, which lies one ascent below the top of the line.
    const POINTL start = {Margin, yTop - view.ascent};
    GpiMove(hps, &start);
    GpiCharString(hps, LONG(line.text.size()), line.text.c_str());
  }
  WinEndPaint(hps);
}

void ScrollView(HWND client, USHORT command, SHORT position) {
  const int page = VisibleLines(client);
  int top = TheView().top;
  switch (command) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: top = position; break;
    // Other commands, such as the end of a scroll, leave the position alone and cause no repaint.
    default: return;
  }
  ScrollTo(client, top);
}
