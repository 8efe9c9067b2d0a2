// SPDX-License-Identifier: GPL-2.0-or-later
// Scrolling and relayout of the client window. The text scrolls by
// repainting: the layout adds the pixel offset to every baseline.
#pragma once

#include "pm/os2def.h"

// The client window's scroll state; every field starts at 0.
struct SCROLLSTATE {
  SHORT VisibleHeight;   // height of the client window in pixels, set by every paint
  SHORT TextHeight;      // height of the laid-out day: every line and the gaps
  SHORT ScrollPosition;  // position of the scroll bar, 0 at the top
  SHORT ScrollRange;     // last position of the scroll bar
  SHORT PixelOffset;     // how far the text is moved up, in pixels
  SHORT Overhang;        // how far the last line reaches below the text height, set by every paint
};
extern SCROLLSTATE ScrollState;

// Loads the day again first when reload is non-zero; then measures the day,
// sets up the scroll bar from the top and has the client window repainted.
void Relayout(USHORT reload);

// WM_SIZE of the client window: relayout, then the default processing,
// whose result is returned.
MRESULT SizeClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// WM_VSCROLL of the client window: moves the scroll position by the command
// in the high 16 bits of mp2 and repaints; then the default processing,
// whose result is returned. The keyboard's attention goes back to the
// reading at the top of the window.
MRESULT ScrollClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Moves the client window's scroll bar to the last position whose pixel
// offset does not pass offset (pixels from the top of the text), and
// repaints: what lies there shows at the top of the window, or as near it
// as the end of the text allows.
void ScrollClientToOffset(HWND client, LONG offset);
