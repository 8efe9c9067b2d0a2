// SPDX-License-Identifier: GPL-2.0-or-later
// The installed faces: matching a face name for GpiCreateLogFont and the
// public font list of GpiQueryFonts.
//
// Faces are named as the platform names them: the family alone for the
// regular style ("Liberation Serif"), "Family Style" otherwise
// ("Liberation Serif Bold", "DejaVu Sans Bold Oblique"). Qt appends the
// foundry to a family name that two foundries share ("Nimbus Roman [urw]");
// the name leaves it out and the first of them serves.
//
// The well-known faces that programs ask for by name ("Times New Roman",
// "Arial", "Courier New") are seldom installed, but fontconfig maps them to
// installed families made with the same widths. Where it does, the face is
// listed and matched under its own name, in its regular, bold, italic and
// bold italic styles, and draws with the family fontconfig gives.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "win/core.h"
#include "win/gpi_space.h"

namespace {

// The size the font list describes each face at: 12 points at 96 dots per inch.
constexpr int ListedPixelSize = 16;
constexpr SHORT ListedPointSize = 120;  // decipoints
constexpr SHORT ListedResolution = 96;
constexpr USHORT ListedCodePage = 850;

bool IsRegularStyle(const QString& style) {
  for (const char* regular : {"Regular", "Book", "Roman", "Normal"}) {
    if (style.compare(QLatin1String(regular), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString FamilyWithoutFoundry(const QString& family) {
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket < 0 ? family : family.left(bracket);
}

QFont::Style SlantOf(const QString& family, const QString& style) {
  if (QFontDatabase::italic(family, style)) return QFont::StyleItalic;
  return style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive) ? QFont::StyleOblique : QFont::StyleNormal;
}

const PmInstalledFace* FindByName(const std::vector<PmInstalledFace>& faces, const QString& name) {
  auto found = std::find_if(faces.begin(), faces.end(), [&](const PmInstalledFace& face) {
    return face.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  return found == faces.end() ? nullptr : &*found;
}

// Faces and the families made with their widths, as fontconfig's metric
// aliases pair them.
struct MetricCompatibleFace {
  const char* name;
  std::vector<const char*> families;
};

const std::vector<MetricCompatibleFace>& MetricCompatibleFaces() {
  static const std::vector<MetricCompatibleFace> faces = {
      {"Times New Roman", {"Liberation Serif", "Tinos", "Thorndale AMT"}},
      {"Arial", {"Liberation Sans", "Arimo", "Albany AMT"}},
      {"Courier New", {"Liberation Mono", "Cousine", "Cumberland AMT"}},
      {"Times", {"Nimbus Roman", "Nimbus Roman No9 L", "TeX Gyre Termes"}},
      {"Helvetica", {"Nimbus Sans", "Nimbus Sans L", "TeX Gyre Heros"}},
      {"Courier", {"Nimbus Mono PS", "Nimbus Mono L", "TeX Gyre Cursor"}},
      {"Calibri", {"Carlito"}},
      {"Cambria", {"Caladea"}},
  };
  return faces;
}

// The installed family (as Qt knows it) that fontconfig draws a face with
// when it is one made with the face's widths; empty otherwise.
QString MetricCompatibleFamily(const MetricCompatibleFace& face) {
  const QString resolved = QFontInfo(QFont(QLatin1String(face.name))).family();
  if (!QFontDatabase::hasFamily(resolved)) return QString();
  const QString shown = FamilyWithoutFoundry(resolved);
  const bool compatible = std::any_of(face.families.begin(), face.families.end(), [&](const char* family) {
    return shown.compare(QLatin1String(family), Qt::CaseInsensitive) == 0;
  });
  return compatible ? resolved : QString();
}

// The platform's name of a style: "Bold", "Italic" or "Bold Italic", empty
// for the regular style; none for a style it has no name for (light,
// semibold and the like).
std::optional<QString> PlatformStyleName(int weight, QFont::Style slant) {
  const bool bold = weight == QFont::Bold;
  if (weight != QFont::Normal && !bold) return std::nullopt;
  if (slant == QFont::StyleNormal) return bold ? QStringLiteral("Bold") : QString();
  return bold ? QStringLiteral("Bold Italic") : QStringLiteral("Italic");
}

struct FaceIndex {
  std::vector<PmInstalledFace> faces;     // one per face and style, for the list
  std::vector<PmInstalledFace> families;  // one per family name, for bare names
};

// Keeps the first face of each name, except that a longer family wins:
// "DejaVu Sans Condensed Bold" is family "DejaVu Sans Condensed", style
// "Bold", rather than family "DejaVu Sans", style "Condensed Bold".
void AddFace(std::vector<PmInstalledFace>& faces, const PmInstalledFace& face) {
  for (PmInstalledFace& known : faces) {
    if (known.name.compare(face.name, Qt::CaseInsensitive) != 0) continue;
    if (FamilyWithoutFoundry(face.family).size() > FamilyWithoutFoundry(known.family).size()) known = face;
    return;
  }
  faces.push_back(face);
}

// Lists a face that is not installed under its own name in the styles of
// the family fontconfig draws it with, when that family has its widths.
void AddMetricCompatibleFace(FaceIndex& index, const MetricCompatibleFace& face) {
  const QString name = QLatin1String(face.name);
  if (FindByName(index.families, name)) return;  // installed under its own name
  const QString family = MetricCompatibleFamily(face);
  if (family.isEmpty()) return;
  for (const QString& style : QFontDatabase::styles(family)) {
    const int weight = QFontDatabase::weight(family, style);
    const QFont::Style slant = SlantOf(family, style);
    const std::optional<QString> shownStyle = PlatformStyleName(weight, slant);
    if (!shownStyle) continue;
    const QString shown = shownStyle->isEmpty() ? name : name + QLatin1Char(' ') + *shownStyle;
    AddFace(index.faces, {shown, family, *shownStyle, weight, slant});
  }
}

FaceIndex BuildFaceIndex() {
  FaceIndex index;
  for (const QString& family : QFontDatabase::families()) {
    const QString shown = FamilyWithoutFoundry(family);
    AddFace(index.families, {shown, family, QString(), QFont::Normal, QFont::StyleNormal});
    for (const QString& style : QFontDatabase::styles(family)) {
      const QString name = IsRegularStyle(style) ? shown : shown + QLatin1Char(' ') + style;
      AddFace(index.faces, {name, family, style, QFontDatabase::weight(family, style), SlantOf(family, style)});
    }
  }
  for (const MetricCompatibleFace& face : MetricCompatibleFaces()) AddMetricCompatibleFace(index, face);
  return index;
}

const FaceIndex& Faces() {
  static const FaceIndex index = BuildFaceIndex();
  return index;
}

// A name that fills a face name field may be a longer name cut to fit it:
// the first face whose name begins with it.
const PmInstalledFace* FindCutName(const QString& name) {
  for (const PmInstalledFace& face : Faces().faces) {
    if (face.name.startsWith(name, Qt::CaseInsensitive)) return &face;
  }
  return nullptr;
}

// The family part of a face's name: the name without its style.
QString ListedFamily(const PmInstalledFace& face) {
  const QString styleEnding = QLatin1Char(' ') + face.style;
  if (face.style.isEmpty() || IsRegularStyle(face.style) || !face.name.endsWith(styleEnding)) return face.name;
  return face.name.left(face.name.size() - styleEnding.size());
}

// Copies a name into a fixed field, cut to fit with its terminator.
void CopyName(CHAR (&field)[FACESIZE], const QString& name) {
  const std::string text = PmCp850(name);
  const size_t length = std::min(text.size(), size_t(FACESIZE - 1));
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

FONTMETRICS MetricsOf(const PmInstalledFace& face, LONG match) {
  QFont font(face.family);
  font.setWeight(QFont::Weight(face.weight));
  font.setStyle(face.slant);
  font.setPixelSize(ListedPixelSize);
  const QFontMetricsF metrics(font);
  FONTMETRICS fm = {};
  CopyName(fm.szFamilyname, ListedFamily(face));
  CopyName(fm.szFacename, face.name);
  fm.usCodePage = ListedCodePage;
  fm.lEmHeight = ListedPixelSize;
  fm.lXHeight = LONG(std::lround(metrics.xHeight()));
  fm.lMaxAscender = fm.lLowerCaseAscent = LONG(std::lround(metrics.ascent()));
  fm.lMaxDescender = fm.lLowerCaseDescent = LONG(std::lround(metrics.descent()));
  fm.lMaxBaselineExt = fm.lMaxAscender + fm.lMaxDescender;
  fm.lInternalLeading = std::max<LONG>(0, fm.lMaxBaselineExt - ListedPixelSize);
  fm.lExternalLeading = LONG(std::lround(metrics.leading()));
  fm.lAveCharWidth = LONG(std::lround(metrics.averageCharWidth()));
  fm.lMaxCharInc = LONG(std::lround(metrics.maxWidth()));
  fm.lEmInc = ListedPixelSize;
  fm.usWeightClass = USHORT(std::clamp(face.weight / 100, 1, 9));
  fm.usWidthClass = 5;  // normal width
  fm.sXDeviceRes = fm.sYDeviceRes = ListedResolution;
  fm.sFirstChar = 1;
  fm.sLastChar = 254;
  fm.sDefaultChar = '?' - 1;  // relative to sFirstChar
  fm.sBreakChar = ' ' - 1;
  fm.sNominalPointSize = fm.sMinimumPointSize = ListedPointSize;
  fm.sMaximumPointSize = ListedPointSize;
  fm.fsDefn = FM_DEFN_OUTLINE;
  fm.fsSelection = USHORT((face.slant != QFont::StyleNormal ? FM_SEL_ITALIC : 0) |
                          (face.weight >= QFont::Bold ? FM_SEL_BOLD : 0));
  fm.lUnderscoreSize = fm.lStrikeoutSize = std::max<LONG>(1, LONG(std::lround(metrics.lineWidth())));
  fm.lUnderscorePosition = LONG(std::lround(metrics.underlinePos()));
  fm.lStrikeoutPosition = LONG(std::lround(metrics.strikeOutPos()));
  fm.lMatch = match;
  return fm;
}

const std::vector<FONTMETRICS>& PublicFonts() {
  static const std::vector<FONTMETRICS> fonts = [] {
    std::vector<FONTMETRICS> all;
    for (const PmInstalledFace& face : Faces().faces) {
      const FONTMETRICS fm = MetricsOf(face, LONG(all.size() + 1));
      if (std::none_of(all.begin(), all.end(),
                       [&](const FONTMETRICS& listed) { return std::strcmp(listed.szFacename, fm.szFacename) == 0; })) {
        all.push_back(fm);  // two names cut to the same field are listed once
      }
    }
    return all;
  }();
  return fonts;
}

}  // namespace

const std::vector<PmInstalledFace>& PmInstalledFaces() { return Faces().faces; }

const PmInstalledFace* PmFindInstalledFace(const QString& name) {
  const PmInstalledFace* face = FindByName(Faces().faces, name);
  if (!face) face = FindByName(Faces().families, name);
  if (!face && name.size() >= FACESIZE - 1) face = FindCutName(name);
  return face;
}

LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   FONTMETRICS* afmMetrics) {
  if (!PmFindPresentationSpace(hps) || !plReqFonts || *plReqFonts < 0 || lMetricsLength < 0) return GPI_ALTERROR;
  std::vector<const FONTMETRICS*> chosen;
  if (flOptions & QF_PUBLIC) {
    const QString wanted = pszFacename ? PmQString(pszFacename) : QString();
    for (const FONTMETRICS& fm : PublicFonts()) {
      const QString name = PmQString(fm.szFacename);
      if (wanted.isEmpty() || wanted.compare(name, Qt::CaseInsensitive) == 0) {
        chosen.push_back(&fm);
      }
    }
  }
  const LONG total = LONG(chosen.size());
  if (*plReqFonts == 0) return total;
  if (!afmMetrics) return GPI_ALTERROR;
  const LONG returned = std::min(*plReqFonts, total);
  const size_t copied = std::min(size_t(lMetricsLength), sizeof(FONTMETRICS));
  auto* out = reinterpret_cast<unsigned char*>(afmMetrics);
  for (LONG i = 0; i < returned; ++i) std::memcpy(out + size_t(i) * size_t(lMetricsLength), chosen[i], copied);
  *plReqFonts = returned;
  return total - returned;
}
