// SPDX-License-Identifier: GPL-2.0-or-later
// Logical fonts, the character box and text measuring.
//
// A layout measures every line several times, so measuring must be cheap:
// each Qt font (family, weight, slant, pixel size) is made once and keeps a
// table of the advances of the 256 code page 850 characters, filled as they
// are first met. Fonts draw without kerning or shaping, so a string is as
// wide as the sum of its characters' advances, and measuring adds table
// entries where drawing lays the same glyphs side by side.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <tuple>

#include "win/core.h"
#include "win/gpi_space.h"

struct PmFontMetricsEntry {
  QFont font;
  QFontMetricsF metrics;
  LONG ascent;
  LONG descent;
  std::array<double, 256> advances{};
  std::bitset<256> measured;
};

namespace {

// Local identifiers a program may give a logical font.
constexpr LONG LastLcid = 254;
// The largest font size in pixels: what a 16.16 character box can hold.
constexpr LONG MaxPixelSize = 32767;

using FontKey = std::tuple<QString, int, int, int>;  // family, weight, slant, pixels

std::map<FontKey, std::unique_ptr<PmFontMetricsEntry>>& FontCache() {
  static std::map<FontKey, std::unique_ptr<PmFontMetricsEntry>> cache;
  return cache;
}

PmFontMetricsEntry* CachedFont(const QString& family, int weight, QFont::Style slant, int pixels) {
  std::unique_ptr<PmFontMetricsEntry>& entry = FontCache()[FontKey(family, weight, slant, pixels)];
  if (!entry) {
    QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    font.setWeight(QFont::Weight(weight));
    font.setStyle(slant);
    if (pixels > 0) font.setPixelSize(pixels);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    QFontMetricsF metrics(font);
    entry.reset(new PmFontMetricsEntry{
        font, metrics, LONG(std::lround(metrics.ascent())), LONG(std::lround(metrics.descent())), {}, {}});
  }
  return entry.get();
}

PmFontMetricsEntry& CurrentFont(PmPresentationSpace& space) {
  if (!space.font) {
    const PmLogicalFont* logical = PmCurrentLogicalFont(space);
    LONG pixels = PmCharBoxPixels(space);
    if (pixels <= 0 && logical) pixels = logical->attrs.lMaxBaselineExt;
    pixels = std::clamp<LONG>(pixels, 0, MaxPixelSize);
    space.font = logical ? CachedFont(logical->family, logical->weight, logical->slant, pixels)
                         : CachedFont(QString(), QFont::Normal, QFont::StyleNormal, pixels);
  }
  return *space.font;
}

double Advance(PmFontMetricsEntry& entry, unsigned char c) {
  if (!entry.measured[c]) {
    entry.advances[c] = entry.metrics.horizontalAdvance(PmQString(std::string(1, static_cast<char>(c))));
    entry.measured[c] = true;
  }
  return entry.advances[c];
}

LONG RecordedAdvance(const PmPresentationSpace& space, unsigned char c) {
  const PmRecordingMetrics& metrics = space.recording->metrics;
  if (!metrics.advance) return 0;
  const PmLogicalFont* logical = PmCurrentLogicalFont(space);
  return metrics.advance(c, PmCharBoxPixels(space), logical ? logical->attrs.fsSelection : 0);
}

// Rounds a width to whole pixels, kept within what a LONG holds.
LONG RoundedWidth(double width) {
  constexpr double Limit = 2147483647.0;
  return LONG(std::lround(std::clamp(width, -Limit, Limit)));
}

// Resolves a face name to the Qt family, weight and slant of a logical font,
// and says whether the face is installed.
bool ResolveFace(const PmPresentationSpace& space, const FATTRS& attrs, PmLogicalFont* logical) {
  const QString face = PmQString(std::string(attrs.szFacename, strnlen(attrs.szFacename, FACESIZE)));
  logical->family = face;
  logical->weight = QFont::Normal;
  logical->slant = QFont::StyleNormal;
  if (space.recording) return PmRecordingFaceInstalled(face);
  const PmInstalledFace* installed = PmFindInstalledFace(face);
  if (!installed) return false;
  logical->family = installed->family;
  logical->weight = installed->weight;
  logical->slant = installed->slant;
  return true;
}

}  // namespace

// A logical font made under an identifier already in use replaces the
// earlier one, which is released.
LONG GpiCreateLogFont(HPS hps, const STR8* /*pName*/, LONG lLcid, const FATTRS* pfat) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || !pfat || lLcid <= LCID_DEFAULT || lLcid > LastLcid) return GPI_ERROR;
  PmLogicalFont logical{*pfat, QString(), QFont::Normal, QFont::StyleNormal};
  const bool installed = ResolveFace(*space, *pfat, &logical);
  if (pfat->fsSelection & FATTR_SEL_BOLD) logical.weight = std::max(logical.weight, int(QFont::Bold));
  if (pfat->fsSelection & FATTR_SEL_ITALIC) logical.slant = QFont::StyleItalic;
  space->attrs.fonts[lLcid] = logical;
  if (space->attrs.lcid == lLcid) space->font = nullptr;
  const LONG result = installed ? FONT_MATCH : FONT_DEFAULT;
  if (space->recording) {
    PmGpiCall call = PmCallRecord("GpiCreateLogFont", lLcid, result, pfat->lMaxBaselineExt, pfat->lAveCharWidth);
    call.text.assign(pfat->szFacename, strnlen(pfat->szFacename, FACESIZE));
    call.selection = pfat->fsSelection;
    call.codepage = pfat->usCodePage;
    call.attrs = *pfat;
    PmRecordCall(*space, call);
  }
  return result;
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || space->attrs.fonts.erase(lLcid) == 0) return FALSE;
  if (space->attrs.lcid == lLcid) {
    space->attrs.lcid = LCID_DEFAULT;
    space->font = nullptr;
  }
  return TRUE;
}

BOOL GpiSetCharSet(HPS hps, LONG llcid) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return FALSE;
  PmRecordCall(*space, PmCallRecord("GpiSetCharSet", llcid));
  if (llcid != LCID_DEFAULT && space->attrs.fonts.count(llcid) == 0) return FALSE;
  space->attrs.lcid = llcid;
  space->font = nullptr;
  return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || !psizfxBox) return FALSE;
  PmRecordCall(*space, PmCallRecord("GpiSetCharBox", psizfxBox->cx, psizfxBox->cy));
  space->attrs.charBoxHeight = psizfxBox->cy;
  space->font = nullptr;
  return TRUE;
}

const PmLogicalFont* PmCurrentLogicalFont(const PmPresentationSpace& space) {
  auto found = space.attrs.fonts.find(space.attrs.lcid);
  return found == space.attrs.fonts.end() ? nullptr : &found->second;
}

LONG PmCharBoxPixels(const PmPresentationSpace& space) {
  return LONG((int64_t(space.attrs.charBoxHeight) + 0x8000) >> 16);
}

const QFont& PmCurrentQFont(PmPresentationSpace& space) { return CurrentFont(space).font; }

LONG PmTextWidth(PmPresentationSpace& space, PCSZ text, LONG count) {
  double width = 0;
  if (space.recording) {
    for (LONG i = 0; i < count; ++i) width += RecordedAdvance(space, static_cast<unsigned char>(text[i]));
  } else {
    PmFontMetricsEntry& font = CurrentFont(space);
    for (LONG i = 0; i < count; ++i) width += Advance(font, static_cast<unsigned char>(text[i]));
  }
  const auto blanks = std::count(text, text + count, ' ');
  return RoundedWidth(width + double(blanks) * space.attrs.breakExtra / 65536.0);
}

LONG PmTextAscent(PmPresentationSpace& space) {
  if (!space.recording) return CurrentFont(space).ascent;
  const auto& ascent = space.recording->metrics.ascent;
  return ascent ? ascent(PmCharBoxPixels(space)) : 0;
}

LONG PmTextDescent(PmPresentationSpace& space) {
  if (!space.recording) return CurrentFont(space).descent;
  const auto& descent = space.recording->metrics.descent;
  return descent ? descent(PmCharBoxPixels(space)) : 0;
}
