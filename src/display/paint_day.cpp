// SPDX-License-Identifier: GPL-2.0-or-later
// Painting the shown day: each reading's title, text and reference line,
// one below the other, in the reading's own face and size. The same pass
// with painting off is the measuring pass of a relayout.
#include "display/paint_day.h"

#include <algorithm>
#include <cstring>

#include "display/layout.h"
#include "display/passage_layout.h"
#include "display/reading_places.h"
#include "display/scroll.h"
#include "packages/entry_list.h"
#include "packages/package_layout.h"
#include "packages/settings_record.h"
#include "pm/win.h"

namespace {

// Gap between two readings while BlankLines is on.
constexpr LONG EntryGap = 10;
// Every package font is made under this local identifier.
constexpr LONG PackageFontId = 1;
constexpr USHORT FontCodePage = 850;
// Asked for when a face is not installed in code page 850.
constexpr USHORT FallbackCodePage = 65400;
// A reading of this exact title has its title in DefaultFace.
constexpr char DefaultFaceTitle[] = "Greek Text";
// Follows the title of a reading plan whose shown day is marked read: a
// black square of code page 850 (which has no check mark) and the word, so
// that a screen reader, reading the lines as drawn, says it too.
constexpr char ReadMark[] = " \xFE read";

// The bar in the left margin beside the reading the keyboard moved to.
constexpr LONG AttentionBarWidth = 3;

// How a reading's reference line is laid out, by its marker.
struct ReferenceStyle {
  char marker;
  USHORT alignment;
  USHORT selection;  // FATTR_SEL_* of a font of its own, 0 for the body font
  bool answer;       // a quiz answer, black only while answers are shown
};

constexpr ReferenceStyle ReferenceStyles[] = {
    {DashMarker, AlignRight, 0, false},
    {QuizMarker, AlignRight, 0, true},
    {'~', AlignJustified, FATTR_SEL_ITALIC, false},
};
// The vertical bar and every other marker but NUL.
constexpr ReferenceStyle PlainReference = {'|', AlignJustified, 0, false};

const ReferenceStyle& ReferenceStyleOf(char marker) {
  for (const ReferenceStyle& style : ReferenceStyles) {
    if (style.marker == marker) return style;
  }
  return PlainReference;
}

// A reading without a marker has no reference line.
void LayOutReference(HPS hps, FATTRS* attrs, const PackageEntry* entry, RECTL* layout, USHORT paint) {
  if (entry->Marker == '\0') return;
  const ReferenceStyle& style = ReferenceStyleOf(entry->Marker);
  // A hidden answer is drawn in the page's white and concealed, so that a
  // screen reader does not read it out either.
  const bool hiddenAnswer = style.answer && !ShowAnswers;
  if (style.answer) GpiSetColor(hps, ShowAnswers ? CLR_BLACK : CLR_WHITE);
  if (hiddenAnswer) PmGpiSetConcealed(hps, TRUE);
  if (style.selection) SelectPackageFont(hps, attrs, entry->FaceName, entry->FontSize, style.selection);
  LayoutParagraph(hps, entry->Reference, layout, style.alignment, paint);
  if (hiddenAnswer) PmGpiSetConcealed(hps, FALSE);
}

void LayOutEntry(HPS hps, FATTRS* attrs, const PackageEntry* entry, RECTL* layout, USHORT paint) {
  GpiSetColor(hps, CLR_BLUE);
  const bool defaultFaceTitle = std::strncmp(entry->Title, DefaultFaceTitle, TitleSize) == 0;
  SelectPackageFont(hps, attrs, defaultFaceTitle ? DefaultFace : entry->FaceName, entry->FontSize, FATTR_SEL_BOLD);
  char title[TitleSize + sizeof ReadMark];
  CopyField(title, sizeof title, entry->Title);
  if (entry->PlanDay >= 0 && entry->DayRead) AppendField(title, sizeof title, ReadMark);
  LayoutParagraph(hps, title, layout, AlignCentred, paint);
  SelectPackageFont(hps, attrs, entry->FaceName, entry->FontSize, 0);
  GpiSetColor(hps, CLR_BLACK);
  if (entry->LayoutCodes) {
    LayoutPassages(hps, attrs, entry, layout, paint);
  } else {
    LayoutTextPieces(hps, &entry->FirstPiece, layout, AlignJustified, paint);
  }
  LayOutReference(hps, attrs, entry, layout, paint);
}

// How far the current font reaches below the baseline.
LONG CurrentDescent(HPS hps) {
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, 1, " ", TXTBOX_COUNT, box);
  return std::max<LONG>(0, -box[TXTBOX_BOTTOMLEFT].y);
}

// Marks the reading that Ctrl+Down, Ctrl+Up or Go to moved to, from its
// title to its end, so that the reader sees where the keyboard acts.
void PaintAttentionBar(HPS hps, LONG top, LONG bottom) {
  const RECTL bar = {0, bottom + ScrollState.PixelOffset, AttentionBarWidth, top + ScrollState.PixelOffset};
  WinFillRect(hps, &bar, CLR_BLUE);
}

}  // namespace

// The logical font made earlier under the same identifier is replaced by
// the platform, so nothing is deleted here.
void SelectPackageFont(HPS hps, FATTRS* attrs, const char* face, SHORT size, USHORT selection) {
  attrs->usRecordLength = sizeof(FATTRS);
  attrs->fsSelection = selection;
  attrs->lMatch = 0;
  attrs->idRegistry = 0;
  attrs->usCodePage = FontCodePage;
  attrs->lMaxBaselineExt = size;
  attrs->lAveCharWidth = size;
  attrs->fsType = 0;
  attrs->fsFontUse = FATTR_FONTUSE_TRANSFORMABLE;
  CopyField(attrs->szFacename, FACESIZE, face);
  if (GpiCreateLogFont(hps, nullptr, PackageFontId, attrs) == FONT_DEFAULT) {
    attrs->usCodePage = FallbackCodePage;
    GpiCreateLogFont(hps, nullptr, PackageFontId, attrs);
  }
  const FIXED box = FIXED(ULONG(USHORT(size)) << 16);
  const SIZEF charBox = {box, box};
  GpiSetCharBox(hps, &charBox);
  GpiSetCharSet(hps, PackageFontId);
}

void PaintDay(HWND hwnd, USHORT paint) {
  RECTL layout = {0, 0, 0, 0};
  RECTL area = {0, 0, 0, 0};
  FATTRS attrs = {};
  WinQueryWindowRect(hwnd, &layout);
  WinQueryWindowRect(hwnd, &area);
  const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &area);
  if (paint) WinFillRect(hps, &area, SYSCLR_WINDOW);
  ScrollState.VisibleHeight = SHORT(layout.yTop - layout.yBottom);
  ScrollState.TextHeight = 0;
  ReadingPlaces.clear();
  for (const PackageEntry* entry = EntryList; entry; entry = entry->Next) {
    const LONG top = ScrollState.TextHeight;
    const LONG windowTop = layout.yTop;
    LayOutEntry(hps, &attrs, entry, &layout, paint);
    if (paint && LONG(ReadingPlaces.size()) == AttentionReading) PaintAttentionBar(hps, windowTop, layout.yTop);
    if (Settings.BlankLines && entry->Next) AdvanceLayout(&layout, EntryGap);
    ReadingPlaces.push_back(READINGPLACE{top, ScrollState.TextHeight});
  }
  // The lines stand one ascent apart, so the text height ends on the last
  // baseline; what hangs below it must still scroll into the window.
  ScrollState.Overhang = SHORT(EntryList ? CurrentDescent(hps) : 0);
  WinEndPaint(hps);
}
