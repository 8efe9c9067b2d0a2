// SPDX-License-Identifier: GPL-2.0-or-later
// The pane keeps its paragraphs and the lines they break into; lines are
// made again when the pane's width changes. Painting goes from the first
// line shown down; marks are drawn as a yellow box behind their words.
#include "tools/tomus/text_view.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Implements a scrolling text pane as a window class, with separate state for each window kept in
// a map by handle. SetViewParagraphs stores the text, Layout breaks it into lines of byte ranges,
// and ScrollTo clamps the position and updates the scroll bar before Paint draws. A click goes the
// other way: its height is turned into a line, and that line's paragraph number is sent to the
// owner. RegisterTextView has to succeed before CreateTextView can make a pane.
constexpr PCSZ ViewClass = "TomusText";
constexpr LONG Margin = 6;
constexpr LONG TextSize = 15;
constexpr LONG TextFont = 1;
constexpr LONG HeadingFont = 2;
constexpr ULONG ScrollBarId = 1;

// Lines point into the paragraph's text instead of copying it, so they are valid just until the
// paragraphs change and must be rebuilt with them.
struct Line {
  int paragraph;
  size_t begin;  // bytes of the paragraph's text on this line
  size_t end;
};

struct View {
  HWND scrollBar = 0;
  std::vector<ViewParagraph> paragraphs;
  std::vector<Line> lines;
  LONG width = 0;  // the width the lines were broken for
  LONG lineHeight = TextSize + 4;
  LONG ascent = TextSize;
  int top = 0;  // index of the first line shown
};

std::map<HWND, View>& Views() {
  static std::map<HWND, View> views;
  return views;
}

// An unknown handle gets a fresh, empty View. References stay valid while other panes are added,
// since map entries do not move.
View& ViewOf(HWND hwnd) { return Views()[hwnd]; }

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

LONG FontOf(const ViewParagraph& paragraph) {
  return paragraph.style == ViewParagraph::Style::Heading ? HeadingFont : TextFont;
}

// The width depends on the font selected in hps, so the paragraph's font has to be selected first.
LONG TextWidth(HPS hps, const std::string& text, size_t begin, size_t end) {
  if (end <= begin) return 0;
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, LONG(end - begin), text.c_str() + begin, TXTBOX_COUNT, box);
  return box[TXTBOX_TOPRIGHT].x;
}

LONG TextAreaWidth(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  // The scroll bar lies inside the pane, so its width is taken off along with both margins.
  return std::max<LONG>(rect.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 2 * Margin, 1);
}

// Breaks a paragraph into lines no wider than width, at blanks; a word
// wider than the pane stands on a line of its own.
void BreakParagraph(HPS hps, int index, const std::string& text, LONG width, std::vector<Line>* lines) {
  size_t lineBegin = 0, lineEnd = 0, at = 0;
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    // For "In the beginning" in a pane that fits just "In the", the third word makes bytes 0 to 16
    // too wide, so 0 to 6 becomes a line and the next starts at 7. The blank at byte 6 belongs to
    // neither.
    if (lineEnd > lineBegin && TextWidth(hps, text, lineBegin, end) > width) {
      lines->push_back({index, lineBegin, lineEnd});
      lineBegin = at;
    }
    lineEnd = end;
    at = end + 1;
  }
  // An empty text also gets here, with the range 0 to 0, so each paragraph has at least one line.
  lines->push_back({index, lineBegin, std::max(lineBegin, lineEnd)});
}

int VisibleLines(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  return std::max<int>(1, (rect.yTop - 2 * Margin) / ViewOf(hwnd).lineHeight);
}

int LastTop(HWND hwnd) { return std::max(0, int(ViewOf(hwnd).lines.size()) - VisibleLines(hwnd)); }

void ScrollTo(HWND hwnd, int top) {
  View& view = ViewOf(hwnd);
  view.top = std::clamp(top, 0, LastTop(hwnd));
  // The message carries the total as a 16-bit number, so 40000 lines are given as 32767.
  const auto total = SHORT(std::min<size_t>(view.lines.size(), 0x7FFF));
  WinSendMsg(view.scrollBar, SBM_SETSCROLLBAR, MPFROMSHORT(view.top), MPFROM2SHORT(0, LastTop(hwnd)));
  WinSendMsg(view.scrollBar, SBM_SETTHUMBSIZE, MPFROM2SHORT(VisibleLines(hwnd), total), MPVOID);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Rebuilds the lines but leaves top as it was. Callers follow it with ScrollTo, because a shorter
// list could leave top past the end.
void Layout(HWND hwnd) {
  View& view = ViewOf(hwnd);
  view.width = TextAreaWidth(hwnd);
  const HPS hps = WinGetPS(hwnd);
  SelectFont(hps, TextFont);
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, 1, "M", TXTBOX_COUNT, box);
  view.ascent = box[TXTBOX_TOPRIGHT].y;
  view.lineHeight = std::max<LONG>(view.ascent - box[TXTBOX_BOTTOMLEFT].y + 4, 1);
  view.lines.clear();
  for (size_t i = 0; i < view.paragraphs.size(); ++i) {
    // Bold headings run wider than plain text, so each paragraph is measured in the font it is
    // painted with.
    SelectFont(hps, FontOf(view.paragraphs[i]));
    BreakParagraph(hps, int(i), view.paragraphs[i].text, view.width, &view.lines);
  }
  WinReleasePS(hps);
}

void PaintMarks(HPS hps, const ViewParagraph& paragraph, const Line& line, LONG yTop, LONG lineHeight) {
  for (const auto& [begin, end] : paragraph.marks) {
    // Cuts the mark to the part on this line: a mark over bytes 10 to 20 on a line of 15 to 40
    // paints 15 to 20, and the line before paints the rest.
    const size_t from = std::max(begin, line.begin), to = std::min(end, line.end);
    if (from >= to) continue;
    // The offset is measured from the line's first byte, not the paragraph's, because each line
    // starts again at the margin.
    const LONG left = Margin + TextWidth(hps, paragraph.text, line.begin, from);
    const RECTL box = {left, yTop - lineHeight + 1, left + TextWidth(hps, paragraph.text, from, to), yTop - 1};
    WinFillRect(hps, &box, CLR_YELLOW);
  }
}

void Paint(HWND hwnd) {
  RECTL dirty, rect;
  const HPS hps = WinBeginPaint(hwnd, 0, &dirty);
  WinQueryWindowRect(hwnd, &rect);
  WinFillRect(hps, &rect, CLR_WHITE);
  const View& view = ViewOf(hwnd);
  LONG yTop = rect.yTop - Margin;
  for (size_t i = size_t(view.top); i < view.lines.size() && yTop > 0; ++i, yTop -= view.lineHeight) {
    const Line& line = view.lines[i];
    const ViewParagraph& paragraph = view.paragraphs[size_t(line.paragraph)];
    if (paragraph.band) {
      const RECTL band = {0, yTop - view.lineHeight, rect.xRight, yTop};
      WinFillRect(hps, &band, CLR_PALEGRAY);
    }
    SelectFont(hps, FontOf(paragraph));
    // Marks come after the band and before the text, so they show on the band and stay behind the
    // words. They are measured in the font just selected.
    PaintMarks(hps, paragraph, line, yTop, view.lineHeight);
    GpiSetColor(hps, paragraph.style == ViewParagraph::Style::Heading   ? CLR_DARKBLUE
                     : paragraph.style == ViewParagraph::Style::Message ? CLR_DARKRED
                                                                        : CLR_BLACK);
    const POINTL start = {Margin, yTop - view.ascent};
    GpiMove(hps, &start);
    GpiCharString(hps, LONG(line.end - line.begin), paragraph.text.c_str() + line.begin);
  }
  WinEndPaint(hps);
}

// Moves top without checking it; ScrollTo brings a step past either end back into range.
void Scroll(HWND hwnd, USHORT command, SHORT position) {
  const int page = VisibleLines(hwnd);
  int top = ViewOf(hwnd).top;
  switch (command) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: top = position; break;
    default: return;
  }
  ScrollTo(hwnd, top);
}

void Click(HWND hwnd, LONG y) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  const View& view = ViewOf(hwnd);
  // The mouse position counts from the bottom, so it is turned into a distance below the top
  // margin. In a pane 300 high, y = 250 gives 300 - 6 - 250 = 44, which with lines of 20 is the
  // third line shown.
  const LONG fromTop = rect.yTop - Margin - y;
  if (fromTop < 0) return;
  const size_t line = size_t(view.top) + size_t(fromTop / view.lineHeight);
  if (line >= view.lines.size()) return;
  const auto id = USHORT(WinQueryWindowUShort(hwnd, QWS_ID));
  // The owner gets the paragraph's index, not the line's, so a click on any line of a broken
  // paragraph means the same.
  WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, TVN_CHOOSE),
             MPFROMLONG(view.lines[line].paragraph));
}

MRESULT ViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: Paint(hwnd); return MRESULT(0);
    case WM_SIZE:
      Layout(hwnd);
      ScrollTo(hwnd, ViewOf(hwnd).top);
      return MRESULT(0);
    // The scroll command is in the upper half of mp2 and the slider position in the lower.
    case WM_VSCROLL: Scroll(hwnd, SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2))); return MRESULT(0);
    case WM_BUTTON1DOWN: Click(hwnd, SHORT(SHORT2FROMMP(mp1))); return MRESULT(0);
    // Drops the pane's text and lines with the window, so a later window given the same handle
    // starts empty.
    case WM_DESTROY: Views().erase(hwnd); return MRESULT(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

bool RegisterTextView(HAB hab) { return WinRegisterClass(hab, ViewClass, ViewProc, CS_SIZEREDRAW, 0); }

HWND CreateTextView(HWND parent, ULONG id) {
  const HWND view = WinCreateWindow(parent, ViewClass, "", WS_VISIBLE, 0, 0, 0, 0, parent, HWND_TOP, id, nullptr,
                                    nullptr);
  if (!view) return 0;
  // The pane owns the scroll bar, so the bar's WM_VSCROLL messages arrive at ViewProc. Both
  // windows start with no size and take it from PlaceTextView.
  ViewOf(view).scrollBar = WinCreateWindow(view, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, view,
                                           HWND_TOP, ScrollBarId, nullptr, nullptr);
  return view;
}

void PlaceTextView(HWND view, LONG x, LONG y, LONG cx, LONG cy) {
  WinSetWindowPos(view, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
  const LONG barWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  // The bar sits against the right edge: a pane 300 wide with a bar of 16 puts it at 284. A pane
  // narrower than the bar puts it at 0.
  WinSetWindowPos(ViewOf(view).scrollBar, HWND_TOP, std::max<LONG>(cx - barWidth, 0), 0, barWidth, cy,
                  SWP_MOVE | SWP_SIZE);
  Layout(view);
  ScrollTo(view, ViewOf(view).top);
}

void SetViewParagraphs(HWND view, std::vector<ViewParagraph> paragraphs, int first) {
  View& state = ViewOf(view);
  state.paragraphs = std::move(paragraphs);
  Layout(view);
  // Lines are in paragraph order, so the first match is where paragraph first begins.
  const auto line = std::find_if(state.lines.begin(), state.lines.end(),
                                 [&](const Line& l) { return l.paragraph >= first; });
  ScrollTo(view, line == state.lines.end() ? 0 : std::max(0, int(line - state.lines.begin()) - 1));
}

// Takes the index sent with TVN_CHOOSE; one out of range gives an empty string.
std::string ViewParagraphText(HWND view, int index) {
  const View& state = ViewOf(view);
  return index >= 0 && size_t(index) < state.paragraphs.size() ? state.paragraphs[size_t(index)].text : std::string();
}
