// SPDX-License-Identifier: GPL-2.0-or-later
// Where windows are: position, size, z-order, visibility, focus, and
// repainting. Coordinates are the platform's: origin at the lower-left
// corner, y up; on the desktop y counts from the bottom of the primary
// screen.
//
// A top-level window's rectangle includes the desktop's decorations (title
// bar, borders), as a frame's does on the platform: a window placed at the
// screen's size fills the screen. The widget's own area is that rectangle
// less the decorations' margins (decorations.cpp). The layer places the
// widget inside the rectangle the program gives; whatever the desktop or
// the user does to the window afterwards (a move, a resize, maximizing)
// becomes its rectangle as it is, and is never undone. Only while the
// decorations change under the program's own placement (a window shown,
// decorations hidden or shown) is the window placed again once their
// margins are known. Children count their positions from the lower-left
// corner of their parent's own area.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "win/core.h"
#include "win/internal.h"

namespace {

// A window of the desktop shown by a widget of its own (an object window's
// widget is detached, not top-level).
bool IsTopLevel(const PmWindow* window) { return window->widget && window->parent == HWND_DESKTOP; }

// The margins to place a top-level window with: those known now, else
// those its decorations had when last known, else Qt's. While decorations
// come back, the margins announced are still those of the window without
// them, so those last known are taken.
QMargins MarginsForPlacing(const PmWindow* window) {
  const QWidget* widget = window->widget;
  const bool decorated = !PmIsFrameless(widget);
  if (decorated && window->settling && window->decoratedMargins) return *window->decoratedMargins;
  if (const std::optional<QMargins> known = PmKnownDecorationMargins(widget)) return *known;
  if (decorated && window->decoratedMargins) return *window->decoratedMargins;
  const QWindow* handle = widget->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// Keeps the frame rectangles of top-level windows in step with what the
// desktop and the user do to their widgets.
class FrameRectTracker : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize) return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    PmWindow* window = PmFindWindow(PmWindowOfWidget(widget));
    if (!window || !IsTopLevel(window) || !widget->isVisible() || window->settling) return false;
    const std::optional<QMargins> known = PmKnownDecorationMargins(widget);
    if (known && !PmIsFrameless(widget)) window->decoratedMargins = *known;
    const QMargins margins = known ? *known : window->placedMargins;
    window->placedMargins = margins;
    window->frameRect = widget->geometry().marginsAdded(margins);
    return false;
  }
};

// One tracker per application, which owns it.
void TrackFrameRect(QWidget* widget) {
  static QPointer<FrameRectTracker> tracker;
  if (!tracker) {
    tracker = new FrameRectTracker;
    tracker->setParent(QCoreApplication::instance());
  }
  widget->removeEventFilter(tracker);
  widget->installEventFilter(tracker);
}

// The height that a window's children count their y from.
int ParentHeight(const QWidget* widget) {
  return widget->isWindow() || !widget->parentWidget() ? PmScreenHeight() : widget->parentWidget()->height();
}

bool HasDetachedWidget(const PmWindow* window) { return window->widget && window->parent == HWND_OBJECT; }

// The window's rectangle in its parent's coordinates.
RECTL RectInParent(const PmWindow* window) {
  if (!window->widget || HasDetachedWidget(window)) {
    return RECTL{window->x, window->y, window->x + window->cx, window->y + window->cy};
  }
  const QRect g = IsTopLevel(window) ? window->frameRect : window->widget->geometry();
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
  if (IsTopLevel(window)) {
    window->frameRect = QRect(x, PmScreenHeight() - y - cy, cx, cy);
    TrackFrameRect(window->widget);
    PmApplyFrameRect(hwnd);
    return;
  }
  window->widget->setGeometry(x, ParentHeight(window->widget) - y - cy, cx, cy);
}

void PmApplyFrameRect(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || !IsTopLevel(window)) return;
  const QRect frame = window->frameRect;
  window->placedMargins = MarginsForPlacing(window);
  const QRect area = frame.marginsRemoved(window->placedMargins);
  window->widget->setGeometry(area.x(), area.y(), std::max(area.width(), 0), std::max(area.height(), 0));
  // The events of the move belong to the program's placement.
  window = PmFindWindow(hwnd);
  if (window) window->frameRect = frame;
}

void PmRaiseWithOwnedWindows(QWidget* widget) {
  widget->raise();
  for (QObject* child : widget->children()) {
    auto* owned = qobject_cast<QWidget*>(child);
    if (owned && owned->isWindow() && owned->isVisible()) PmRaiseWithOwnedWindows(owned);
  }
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
  if (IsTopLevel(window)) {
    return POINTL{window->frameRect.x(), PmScreenHeight() - (window->frameRect.y() + window->frameRect.height())};
  }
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
  // A top-level window about to be shown is placed among the decorations
  // it is going to have; where they cannot be known before, it settles
  // once they are.
  const bool firstShown = fShow && IsTopLevel(window) && !window->widget->isVisible();
  if (firstShown) {
    PmLearnDecorationMargins(window->widget);
    window = PmFindWindow(hwnd);
    if (!window) return FALSE;
    PmApplyFrameRect(hwnd);
    if (!PmKnownDecorationMargins(window->widget)) PmSettleDecorations(hwnd);
  }
  const QRect placed = window->frameRect;
  if (window->widget && !HasDetachedWidget(window)) window->widget->setVisible(fShow);
  // Platforms that decorate a window as it is shown report the margins
  // only then: it is placed again among them.
  window = PmFindWindow(hwnd);
  if (!window) return FALSE;
  if (firstShown && !window->settling) {
    const std::optional<QMargins> known = PmKnownDecorationMargins(window->widget);
    if (known && *known != window->placedMargins) {
      window->frameRect = placed;
      PmApplyFrameRect(hwnd);
    }
  }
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
