// SPDX-License-Identifier: GPL-2.0-or-later
// System values: sizes and timings of the desktop, in Qt's logical pixels.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include "win/core.h"

namespace {

// The height of a one-line menu bar in the current style and font.
LONG MenuBarHeight() {
  QMenuBar bar;
  bar.addAction(QStringLiteral("M"));
  return bar.sizeHint().height();
}

}  // namespace

LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG iSysValue) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QScreen* screen = QGuiApplication::primaryScreen();
  switch (iSysValue) {
    case SV_CXSCREEN: return screen ? screen->geometry().width() : 0;
    case SV_CYSCREEN: return screen ? screen->geometry().height() : 0;
    case SV_CXVSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SV_CYMENU: return MenuBarHeight();
    case SV_CYTITLEBAR: return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    case SV_CXDBLCLK: return QGuiApplication::styleHints()->startDragDistance();
    case SV_DBLCLKTIME: return QGuiApplication::styleHints()->mouseDoubleClickInterval();
    default: return 0;
  }
}
