// SPDX-License-Identifier: GPL-2.0-or-later
// Painting: the presentation spaces of WinBeginPaint and WinGetPS, and
// WinFillRect.
//
// The window core brackets the WM_PAINT it sends from a widget's paint
// event with PmBeginWidgetPaint/PmEndWidgetPaint. Inside that bracket
// WinBeginPaint of the window hands out a presentation space that draws
// with the widget's painter; anywhere else it hands out one that only
// measures, with an empty rectangle to paint. Every WinBeginPaint counts as
// validating the window: inside a paint Qt validates it; outside one there
// is nothing Qt would let us withdraw, and a scheduled update still arrives
// as a WM_PAINT that paints the window afresh.
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "pm/win.h"
#include "win/accessible.h"
#include "win/gpi_space.h"
#include "win/internal.h"

namespace {

struct WidgetPaint {
  QPainter* painter;
  QRect dirty;  // widget coordinates, origin top-left
};

std::map<HWND, WidgetPaint>& ActivePaints() {
  static std::map<HWND, WidgetPaint> paints;
  return paints;
}

std::map<HWND, HPS>& RecordingSpaces() {
  static std::map<HWND, HPS> spaces;
  return spaces;
}

int SurfaceHeight(const WidgetPaint& paint) { return paint.painter->device()->height(); }

// The area Qt asks to paint, in the window's coordinates (origin bottom-left).
RECTL AreaToPaint(const WidgetPaint& paint) {
  const int height = SurfaceHeight(paint);
  const QRect& dirty = paint.dirty;
  return {dirty.x(), height - (dirty.y() + dirty.height()), dirty.x() + dirty.width(), height - dirty.y()};
}

// A rectangle of the window in Qt's coordinates (origin top-left); an empty
// or inverted one gives an empty rectangle. Coordinates far outside any
// surface are pulled in first, so the sizes cannot overflow.
QRect SurfaceRect(const RECTL& rect, int height) {
  constexpr LONG Far = 1 << 29;
  const LONG left = std::clamp(rect.xLeft, -Far, Far);
  const LONG right = std::clamp(rect.xRight, -Far, Far);
  const LONG bottom = std::clamp(rect.yBottom, -Far, Far);
  const LONG top = std::clamp(rect.yTop, -Far, Far);
  if (right <= left || top <= bottom) return QRect();
  return QRect(left, height - top, right - left, top - bottom);
}

// A recording presentation space starts each hand-out with fresh attributes,
// as a cached one starts every paint.
HPS HandOutRecording(HPS hps, const char* call, const RECTL& rect) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return NULLHANDLE;
  space->attrs = PmSpaceAttributes();
  space->font = nullptr;
  PmGpiCall record = PmCallRecord(call);
  record.rect = rect;
  PmRecordCall(*space, record);
  return hps;
}

HPS CreateWindowSpace(HWND hwnd, const WidgetPaint* paint) {
  PmPresentationSpace space;
  space.hwnd = hwnd;
  if (paint) {
    space.painter = paint->painter;
    space.deviceHeight = SurfaceHeight(*paint);
    PmPageTextBegin(hwnd);
  }
  return PmCreatePresentationSpace(std::move(space));
}

// Ends the use of a presentation space: a recording one is kept for its test.
BOOL ReleaseSpace(HPS hps, const char* call) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space) return FALSE;
  if (space->recording) {
    PmRecordCall(*space, PmCallRecord(call));
  } else {
    if (space->painter) PmPageTextEnd(space->hwnd);
    PmDestroyPresentationSpace(hps);
  }
  return TRUE;
}

#ifdef PM_TEST_HOOKS
// A test hook, compiled into test and benchmark builds only (pm/CMakeLists.txt):
// the start-up benchmarks and a few tests run a program with
// PM_EXIT_AFTER_FIRST_PAINT set, and the end of the first real paint of a
// window ends the message loop, so the whole run lasts from start-up to the
// first painted window.
void EndRunAfterFirstPaint(HWND hwnd) {
  static bool painted = false;
  if (painted || !std::getenv("PM_EXIT_AFTER_FIRST_PAINT")) return;
  painted = true;
  WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
}
#endif

}  // namespace

void PmBeginWidgetPaint(HWND hwnd, QPainter* painter, const QRect& dirty) {
  if (painter) ActivePaints()[hwnd] = {painter, dirty};
}

void PmEndWidgetPaint(HWND hwnd) {
  auto found = ActivePaints().find(hwnd);
  if (found == ActivePaints().end()) return;
  PmDetachPainter(found->second.painter);
  ActivePaints().erase(found);
#ifdef PM_TEST_HOOKS
  EndRunAfterFirstPaint(hwnd);
#endif
}

void PmSeamUseRecordingPS(HWND hwnd, HPS hpsRecording) {
  if (hpsRecording == NULLHANDLE) {
    RecordingSpaces().erase(hwnd);
  } else {
    RecordingSpaces()[hwnd] = hpsRecording;
  }
}

// Only cached presentation spaces exist, so hps is not used. A window that
// does not exist gets none (a test's recording space excepted).
HPS WinBeginPaint(HWND hwnd, HPS /*hps*/, RECTL* prclPaint) {
  auto paint = ActivePaints().find(hwnd);
  const WidgetPaint* active = paint == ActivePaints().end() ? nullptr : &paint->second;
  const RECTL area = active ? AreaToPaint(*active) : RECTL{0, 0, 0, 0};
  if (prclPaint) *prclPaint = area;
  auto recording = RecordingSpaces().find(hwnd);
  if (recording != RecordingSpaces().end()) return HandOutRecording(recording->second, "WinBeginPaint", area);
  if (!WinIsWindow(NULLHANDLE, hwnd)) return NULLHANDLE;
  return CreateWindowSpace(hwnd, active);
}

BOOL WinEndPaint(HPS hps) { return ReleaseSpace(hps, "WinEndPaint"); }

HPS WinGetPS(HWND hwnd) {
  auto recording = RecordingSpaces().find(hwnd);
  if (recording != RecordingSpaces().end()) return HandOutRecording(recording->second, "WinGetPS", {0, 0, 0, 0});
  if (!WinIsWindow(NULLHANDLE, hwnd)) return NULLHANDLE;
  return CreateWindowSpace(hwnd, nullptr);
}

BOOL WinReleasePS(HPS hps) { return ReleaseSpace(hps, "WinReleasePS"); }

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
  PmPresentationSpace* space = PmFindPresentationSpace(hps);
  if (!space || !prcl) return FALSE;
  PmGpiCall call = PmCallRecord("WinFillRect", lColor);
  call.rect = *prcl;
  PmRecordCall(*space, call);
  QColor color;
  if (!PmColorOfIndex(lColor, &color)) return FALSE;
  if (!space->painter) return TRUE;
  space->painter->fillRect(SurfaceRect(*prcl, space->deviceHeight), color);
  PmPageTextFill(space->hwnd, color);
  return TRUE;
}
