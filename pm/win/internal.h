// SPDX-License-Identifier: GPL-2.0-or-later
// The seams between the parts of the window system. Internal to pm/win.
#pragma once

#include <QRect>

#include "pm/os2def.h"

class QIcon;
class QImage;
class QPainter;
class QWidget;

// ---- The window core (window.cpp) -------------------------------------------------
// The Qt widget that shows a window, or null (object windows, frame controls
// that are desktop decorations, windows without a widget).
QWidget* PmWidgetOfWindow(HWND hwnd);
// The window a widget shows, or 0.
HWND PmWindowOfWidget(const QWidget* widget);

// ---- Painting (paint.cpp, gpi.cpp) ---------------------------------------------------
// The window core brackets the WM_PAINT it sends from a widget's paint event
// with these, so that WinBeginPaint of that window hands out a drawing
// presentation space on the painter. dirty is the area Qt asks for, in the
// widget's own (top-left) coordinates.
void PmBeginWidgetPaint(HWND hwnd, QPainter* painter, const QRect& dirty);
void PmEndWidgetPaint(HWND hwnd);

// ---- Bitmaps (bitmap.cpp) ------------------------------------------------------------
// The picture of a bitmap handle from GpiLoadBitmap, or a null image. Its
// device pixel ratio tells how many of its pixels make one of the window
// system's.
QImage PmBitmapImage(HBITMAP hbm);
// The program's bitmap id as an icon: the bitmap, and its drawing at twice
// the size where there is one; a null icon when there is no such bitmap.
QIcon PmBitmapIcon(ULONG id);
// Called after each request Qt makes through Xlib (a window's title): lets
// Xlib drop its notes of them now and then (x11_requests.cpp); nothing off
// X11.
void PmSettleXlibRequests();
