// SPDX-License-Identifier: GPL-2.0-or-later
// Text measuring and drawing, the current position and colours.
//
// A presentation space draws only while it holds the painter of a widget
// paint; otherwise these calls measure and move the current position alone.
// The platform's y grows upward from the bottom edge, Qt's downward from
// the top, so a baseline at y is drawn at height - y of the painted surface.
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "pm/win.h"
#include "win/accessible.h"
#include "win/core.h"
#include "win/gpi_space.h"

namespace {

// The fixed colours of CLR_BLUE (1) to CLR_PALEGRAY (15).
constexpr QRgb IndexedColors[] = {
    qRgb(0, 0, 255),   qRgb(255, 0, 0), qRgb(255, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 255, 0), qRgb(0, 0, 0),   qRgb(128, 128, 128), qRgb(0, 0, 128),   qRgb(128, 0, 0),
    qRgb(128, 0, 128), qRgb(0, 128, 0), qRgb(0, 128, 128),   qRgb(128, 128, 0), qRgb(204, 204, 204),
};

bool IsColorIndex(LONG index) { return index >= CLR_DEFAULT && index <= CLR_PALEGRAY; }

}  // namespace

// The colours of a window's contents are the platform's default scheme,
// whatever the desktop's palette: SYSCLR_WINDOW and CLR_BACKGROUND are a
// white sheet, CLR_DEFAULT and SYSCLR_WINDOWTEXT black ink. A program paints
// its page with CLR_BLACK, CLR_BLUE and CLR_WHITE on SYSCLR_WINDOW and means
// white to vanish into the page; were the page the palette's base colour, a
// dark palette would leave black text unreadable and white text the only
// legible line. Only the dialog background, which the controls around it
// share, follows the desktop.
bool PmColorOfIndex(LONG index, QColor* color) {
  switch (index) {
    case CLR_WHITE:
    case CLR_BACKGROUND:
    case SYSCLR_WINDOW: *color = Qt::white; return true;
    case CLR_BLACK:
    case CLR_DEFAULT:
    case SYSCLR_WINDOWTEXT: *color = Qt::black; return true;
    case SYSCLR_DIALOGBACKGROUND: *color = QGuiApplication::palette().color(QPalette::Window); return true;
    default: break;
  }
  if (index < CLR_BLUE || index > CLR_PALEGRAY) return false;
  *color = QColor::fromRgb(IndexedColors[index - CLR_BLUE]);
  return true;
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, POINTL* aptlPoints) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || lCount1 < 0 || (lCount1 > 0 && !pchString) || lCount2 < 0 || (lCount2 > 0 && !aptlPoints)) {
    return FALSE;
  }
  const LONG width = PmTextWidth(*space, pchString, lCount1);
  const LONG ascent = PmTextAscent(*space);
  const LONG descent = PmTextDescent(*space);
  const POINTL box[TXTBOX_COUNT] = {{0, ascent}, {0, -descent}, {width, ascent}, {width, -descent}, {width, 0}};
  std::copy_n(box, std::min<LONG>(lCount2, TXTBOX_COUNT), aptlPoints);
  if (space->recording) {
    PmGpiCall call = PmCallRecord("GpiQueryTextBox", width, ascent, lCount1);
    if (lCount1 > 0) call.text.assign(pchString, size_t(lCount1));
    PmRecordCall(*space, call);
  }
  return TRUE;
}

BOOL GpiSetCharBreakExtra(HPS hps, FIXED BreakExtra) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return FALSE;
  PmRecordCall(*space, PmCallRecord("GpiSetCharBreakExtra", BreakExtra));
  space->attrs.breakExtra = BreakExtra;
  return TRUE;
}

BOOL GpiMove(HPS hps, const POINTL* pptlPoint) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || !pptlPoint) return FALSE;
  PmRecordCall(*space, PmCallRecord("GpiMove", pptlPoint->x, pptlPoint->y));
  space->attrs.position = *pptlPoint;
  return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, POINTL* pptlPoint) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || !pptlPoint) return FALSE;
  *pptlPoint = space->attrs.position;
  return TRUE;
}

LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || lCount < 0 || (lCount > 0 && !pchString)) return GPI_ERROR;
  const PmSpaceAttributes& attrs = space->attrs;
  if (space->recording) {
    const PmLogicalFont* logical = PmCurrentLogicalFont(*space);
    PmGpiCall call = PmCallRecord("GpiCharString", attrs.position.x, attrs.position.y, attrs.color, attrs.breakExtra);
    if (lCount > 0) call.text.assign(pchString, size_t(lCount));
    call.selection = logical ? logical->attrs.fsSelection : 0;
    call.concealed = attrs.concealed;
    PmRecordCall(*space, call);
  }
  if (space->painter && lCount > 0) {
    QColor color;
    PmColorOfIndex(attrs.color, &color);
    QFont font = PmCurrentQFont(*space);
    font.setWordSpacing(attrs.breakExtra / 65536.0);
    space->painter->save();
    space->painter->setPen(color);
    space->painter->setFont(font);
    const QString text = PmQString(std::string(pchString, size_t(lCount)));
    space->painter->drawText(QPointF(attrs.position.x, space->deviceHeight - attrs.position.y), text);
    space->painter->restore();
    if (!attrs.concealed) PmPageTextLine(space->hwnd, text, color);
  }
  const int64_t x = int64_t(attrs.position.x) + PmTextWidth(*space, pchString, lCount);
  space->attrs.position.x = LONG(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
  return GPI_OK;
}

BOOL PmGpiSetConcealed(HPS hps, BOOL fConcealed) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return FALSE;
  space->attrs.concealed = fConcealed != FALSE;
  return TRUE;
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return FALSE;
  PmRecordCall(*space, PmCallRecord("GpiSetColor", lColor));
  if (!IsColorIndex(lColor)) return FALSE;
  space->attrs.color = lColor;
  return TRUE;
}

LONG GpiQueryColor(HPS hps) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  return space ? space->attrs.color : CLR_ERROR;
}
