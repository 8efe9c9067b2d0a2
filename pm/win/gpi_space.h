// SPDX-License-Identifier: GPL-2.0-or-later
// Presentation spaces: the handle table and what one presentation space
// holds. Internal to the graphics files of pm/win (paint.cpp, gpi*.cpp,
// font*.cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "pm/gpi.h"
#include "seams/seam.h"

class QPainter;
struct PmFontMetricsEntry;

// A logical font made by GpiCreateLogFont, with its face resolved to a Qt
// family, weight and slant once, when it is made.
struct PmLogicalFont {
  FATTRS attrs;
  QString family;
  int weight;
  QFont::Style slant;
};

// The calls recorded on a recording presentation space and the metrics it
// measures with.
struct PmRecording {
  PmRecordingMetrics metrics;
  std::vector<PmGpiCall> calls;
};

// The attributes a cached presentation space starts every paint with.
struct PmSpaceAttributes {
  POINTL position = {0, 0};
  LONG color = CLR_DEFAULT;
  bool concealed = false;  // PmGpiSetConcealed: text drawn is kept from screen readers
  FIXED breakExtra = 0;
  FIXED charBoxHeight = 0;  // 16.16 pixels; 0 until GpiSetCharBox: the font's own size
  LONG lcid = LCID_DEFAULT;
  std::map<LONG, PmLogicalFont> fonts;
};

struct PmPresentationSpace {
  HWND hwnd = NULLHANDLE;
  QPainter* painter = nullptr;             // set while it draws in a widget paint
  int deviceHeight = 0;                    // height of the painted surface, to flip y
  std::unique_ptr<PmRecording> recording;  // set for a recording presentation space
  PmSpaceAttributes attrs;
  // The Qt font of the current logical font and character box; null until
  // the next measure or drawing call looks it up.
  PmFontMetricsEntry* font = nullptr;
};

// Makes a presentation space and returns its handle (never 0).
HPS PmCreatePresentationSpace(PmPresentationSpace space);
// The presentation space of a handle, or null.
PmPresentationSpace* PmFindPresentationSpace(HPS hps);
void PmDestroyPresentationSpace(HPS hps);
// Takes the painter away from every presentation space that still holds it,
// when its widget paint ends.
void PmDetachPainter(const QPainter* painter);

// A call record with its name and numbers, the rest empty.
inline PmGpiCall PmCallRecord(const char* name, LONG a = 0, LONG b = 0, LONG c = 0, LONG d = 0) {
  PmGpiCall call;
  call.call = name;
  call.a = a;
  call.b = b;
  call.c = c;
  call.d = d;
  return call;
}

// Appends a call to the log of a recording presentation space; does nothing
// on any other.
void PmRecordCall(PmPresentationSpace& space, const PmGpiCall& call);

// ---- Fonts (font.cpp) ------------------------------------------------------------
// The logical font that is current, or null for the default font.
const PmLogicalFont* PmCurrentLogicalFont(const PmPresentationSpace& space);
// The character box height in whole pixels (0 when none was set).
LONG PmCharBoxPixels(const PmPresentationSpace& space);
// The Qt font the presentation space draws with: the current logical font
// at the current character box, with no kerning so that a string is as wide
// as the sum of its characters.
const QFont& PmCurrentQFont(PmPresentationSpace& space);

// Width, ascent and descent of text (code page 850 bytes) in the current
// font, with the break extra added to every blank. The width is rounded
// once, from the exact sum, so measuring and drawing the same string agree.
LONG PmTextWidth(PmPresentationSpace& space, PCSZ text, LONG count);
LONG PmTextAscent(PmPresentationSpace& space);
LONG PmTextDescent(PmPresentationSpace& space);

// ---- Installed faces (font_faces.cpp) --------------------------------------------
// One installed face and style, named as the platform names it: the family
// alone for the regular style, "Family Style" for the others.
struct PmInstalledFace {
  QString name;
  QString family;  // as Qt knows it, with the foundry when two share a name
  QString style;   // empty for a bare family name
  int weight;
  QFont::Style slant;
};
// Every installed face and style, in the order of the font list.
const std::vector<PmInstalledFace>& PmInstalledFaces();
// The installed face of this name, or the regular style of the installed
// family of this name, compared without letter case; null when neither.
const PmInstalledFace* PmFindInstalledFace(const QString& name);

// ---- Recording presentation spaces (gpi_recording.cpp) -----------------------------
// Whether a face counts as installed on a recording presentation space.
bool PmRecordingFaceInstalled(const QString& name);

// ---- Colours (gpi.cpp) -------------------------------------------------------------
// The colour of a CLR_* or SYSCLR_* index; false for an index that has none.
bool PmColorOfIndex(LONG index, QColor* color);
