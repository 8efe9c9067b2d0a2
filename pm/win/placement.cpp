// Where windows are: position, size, z-order, visibility, focus, and
// repainting. Coordinates are the platform's: origin at the lower-left
// corner, y up; on the desktop y counts from the bottom of the primary
// screen. A top-level window's position and size are those of its widget's
// own area; the desktop's decorations (title bar, borders) lie outside it.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "win/core.h"
#include "win/internal.h"

namespace {

// The height that a window's children count their y from.
int ParentHeight(const QWidget* widget) {
  return widget->isWindow() || !widget->parentWidget() ? PmScreenHeight() : widget->parentWidget()->height();
}

bool HasDetachedWidget(const PmWindow* window) {
  return window->widget && window->parent == HWND_OBJECT;
}

// The window's rectangle in its parent's coordinates.
RECTL RectInParent(const PmWindow* window) {
  if (!window->widget || HasDetachedWidget(window)) {
    return RECTL{window->x, window->y, window->x + window->cx, window->y + window->cy};
  }
  const QRect g = window->widget->geometry();
  const LONG bottom = ParentHeight(window->widget) - (g.y() + g.height());
  return RECTL{g.x(), bottom, g.x() + g.width(), bottom + g.height()};
}

// Top-left of a widget in global Qt coordinates, from the window geometry
// Qt keeps (valid also while the widget is hidden).
QPoint GlobalTopLeft(const QWidget* widget) {
  QPoint at;
  for (; widget && !widget->isWindow(); widget = widget->parentWidget()) at += widget->pos();
  return widget ? at + widget->geometry().topLeft() : at;
}

QRect QtRectFromPm(const QWidget* widget, const RECTL& rect) {
  return QRect(rect.xLeft, widget->height() - rect.yTop, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
}

void ApplyShowState(QWidget* widget, ULONG fl) {
  if (!widget->isWindow()) return;
  if (fl & SWP_MINIMIZE) widget->showMinimized();
  if (fl & SWP_MAXIMIZE) widget->showMaximized();
  if (fl & SWP_RESTORE) widget->showNormal();
}

}  // namespace

int PmScreenHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

void PmSetWindowGeometry(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return;
  cx = std::max<LONG>(cx, 0);
  cy = std::max<LONG>(cy, 0);
  if (!window->widget || HasDetachedWidget(window)) {
    window->x = x;
    window->y = y;
    window->cx = cx;
    window->cy = cy;
    return;
  }
  window->widget->setGeometry(x, ParentHeight(window->widget) - y - cy, cx, cy);
}

void PmNoteWindowSize(HWND hwnd, LONG cx, LONG cy) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || (window->sizedCx == cx && window->sizedCy == cy)) return;
  MPARAM oldSize = MPFROM2SHORT(window->sizedCx, window->sizedCy);
  window->sizedCx = cx;
  window->sizedCy = cy;
  WinSendMsg(hwnd, WM_SIZE, oldSize, MPFROM2SHORT(cx, cy));
}

void PmPlaceWindow(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
  PmSetWindowGeometry(hwnd, x, y, cx, cy);
  PmNoteWindowSize(hwnd, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0));
}

POINTL PmDesktopOrigin(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return POINTL{0, 0};
  if (window->widget && !HasDetachedWidget(window)) {
    const QPoint topLeft = GlobalTopLeft(window->widget);
    return POINTL{topLeft.x(), PmScreenHeight() - (topLeft.y() + window->widget->height())};
  }
  POINTL origin = PmDesktopOrigin(window->parent);
  return POINTL{origin.x + window->x, origin.y + window->y};
}

POINTL PmPointFromWidget(const QWidget* widget, const QPoint& point) {
  return POINTL{point.x(), widget->height() - 1 - point.y()};
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  if (fl & (SWP_MOVE | SWP_SIZE)) {
    const RECTL now = RectInParent(window);
    if (!(fl & SWP_MOVE)) {
      x = now.xLeft;
      y = now.yBottom;
    }
    if (!(fl & SWP_SIZE)) {
      cx = now.xRight - now.xLeft;
      cy = now.yTop - now.yBottom;
    }
    PmPlaceWindow(hwnd, x, y, cx, cy);
  }
  window = PmFindWindow(hwnd);
  if (window && (fl & SWP_ZORDER)) PmRestackWindow(hwnd, hwndInsertBehind);
  if (fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
  if (fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
  window = PmFindWindow(hwnd);
  if (window && window->widget) {
    ApplyShowState(window->widget, fl);
    if ((fl & SWP_ACTIVATE) && window->widget->isVisible()) window->widget->window()->activateWindow();
  }
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || !pswp) return FALSE;
  const RECTL rect = RectInParent(window);
  *pswp = SWP{};
  pswp->x = rect.xLeft;
  pswp->y = rect.yBottom;
  pswp->cx = rect.xRight - rect.xLeft;
  pswp->cy = rect.yTop - rect.yBottom;
  pswp->hwnd = hwnd;
  HWND above = WinQueryWindow(hwnd, QW_PREV);
  pswp->hwndInsertBehind = above ? above : HWND_TOP;
  if (!(window->style & WS_VISIBLE)) pswp->fl |= SWP_HIDE;
  if (window->widget && window->widget->isMinimized()) pswp->fl |= SWP_MINIMIZE;
  if (window->widget && window->widget->isMaximized()) pswp->fl |= SWP_MAXIMIZE;
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl) {
  if (!prcl) return FALSE;
  if (hwnd == HWND_DESKTOP) {
    QScreen* screen = QGuiApplication::primaryScreen();
    *prcl = RECTL{0, 0, screen ? screen->geometry().width() : 0, PmScreenHeight()};
    return TRUE;
  }
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  const RECTL rect = RectInParent(window);
  *prcl = RECTL{0, 0, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
  return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, POINTL* prgptl, LONG cwpt) {
  const bool fromKnown = hwndFrom == HWND_DESKTOP || PmFindWindow(hwndFrom);
  const bool toKnown = hwndTo == HWND_DESKTOP || PmFindWindow(hwndTo);
  if (!fromKnown || !toKnown || (!prgptl && cwpt > 0)) return FALSE;
  const POINTL from = hwndFrom == HWND_DESKTOP ? POINTL{0, 0} : PmDesktopOrigin(hwndFrom);
  const POINTL to = hwndTo == HWND_DESKTOP ? POINTL{0, 0} : PmDesktopOrigin(hwndTo);
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += from.x - to.x;
    prgptl[i].y += from.y - to.y;
  }
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  const bool wasShown = window->style & WS_VISIBLE;
  window->style = fShow ? window->style | WS_VISIBLE : window->style & ~WS_VISIBLE;
  if (window->widget && !HasDetachedWidget(window)) window->widget->setVisible(fShow);
  if (wasShown != bool(fShow)) WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(fShow ? TRUE : FALSE), MPVOID);
  return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  for (PmWindow* window = PmFindWindow(hwnd); window; window = PmFindWindow(window->parent)) {
    if (!(window->style & WS_VISIBLE) || window->parent == HWND_OBJECT) return FALSE;
    if (window->parent == HWND_DESKTOP) return TRUE;
  }
  return FALSE;
}

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwndNewFocus) {
  QWidget* widget = PmWidgetOfWindow(hwndNewFocus);
  if (!widget || !widget->isVisible()) return FALSE;
  widget->window()->raise();
  widget->window()->activateWindow();
  widget->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

// The window of a widget or of the nearest widget above it that shows one.
static HWND WindowOfWidgetOrAncestor(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (HWND hwnd = PmWindowOfWidget(widget)) return hwnd;
  }
  return 0;
}

HWND WinQueryFocus(HWND /*hwndDesktop*/) { return WindowOfWidgetOrAncestor(QApplication::focusWidget()); }

HWND WinQueryActiveWindow(HWND /*hwndDesktop*/) { return WindowOfWidgetOrAncestor(QApplication::activeWindow()); }

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL /*fIncludeChildren*/) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  if (QWidget* widget = window->widget.data()) {
    if (prcl) {
      widget->update(QtRectFromPm(widget, *prcl));
    } else {
      widget->update();
    }
  }
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  if (window->widget && window->widget->isVisible()) window->widget->repaint();
  return TRUE;
}
