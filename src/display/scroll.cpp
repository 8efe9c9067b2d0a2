// SPDX-License-Identifier: GPL-2.0-or-later
// Scrolling and relayout. The scroll bar runs from 0 to a range R chosen so
// that one position stands for fewer than 20 pixels of the text that does
// not fit; the pixel offset for position P is that hidden height times
// P / R. The hidden height counts the part of the last line below its
// baseline, so that at the last position the whole of that line shows.
// When the whole text fits, nothing scrolls: the offset stays 0 and a
// page is no step at all, so the hidden height and R are divided by only
// when they are positive.
#include "display/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/main_window.h"
#include "display/paint_day.h"
#include "display/reading_places.h"
#include "packages/entry_list.h"
#include "pm/win.h"

SCROLLSTATE ScrollState = {0, 0, 0, 0, 0, 0};

namespace {

// Fewer than this many pixels of hidden text per scroll position.
constexpr LONG PixelsPerPosition = 20;

HWND VerticalScrollBar(HWND client) { return WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_VERTSCROLL); }

// The height that scrolls: the text and what its last line hangs below it.
LONG ScrolledHeight() { return LONG(ScrollState.TextHeight) + ScrollState.Overhang; }

// How much of the text does not fit in the window, from the 16-bit heights.
LONG HiddenHeight() { return ScrolledHeight() - LONG(ScrollState.VisibleHeight); }

// Positions a page moves: about one visible height, computed in floating
// point and truncated.
LONG PageStep() {
  const LONG hidden = HiddenHeight();
  if (hidden <= 0) return 0;
  return LONG(std::trunc(double(ScrollState.VisibleHeight) / hidden * ScrollState.ScrollRange));
}

// The pixel offset of a scroll position, truncated toward zero and kept in
// 16 bits.
SHORT PixelOffsetAt(SHORT position) {
  const LONG hidden = HiddenHeight();
  if (hidden <= 0 || ScrollState.ScrollRange <= 0) return 0;
  const double offset = hidden * (double(position) / ScrollState.ScrollRange);
  return SHORT(int64_t(std::trunc(offset)));
}

// The new scroll position for a scroll bar command; false for the commands
// left to the default processing.
bool NewScrollPosition(USHORT command, USHORT slider, SHORT* position) {
  const LONG current = ScrollState.ScrollPosition;
  const LONG range = ScrollState.ScrollRange;
  switch (command) {
    case SB_LINEUP: *position = SHORT(current > 0 ? current - 1 : current); return true;
    case SB_LINEDOWN: *position = SHORT(current < range ? current + 1 : current); return true;
    case SB_PAGEUP: *position = SHORT(std::max<LONG>(current - PageStep(), 0)); return true;
    case SB_PAGEDOWN: *position = SHORT(std::min<LONG>(current + PageStep(), range)); return true;
    case SB_SLIDERPOSITION: *position = SHORT(slider); return true;
    default: return false;
  }
}

void MoveView(HWND client, SHORT position) {
  ScrollState.ScrollPosition = position;
  WinSendMsg(VerticalScrollBar(client), SBM_SETPOS, MPFROMSHORT(position), MPVOID);
  ScrollState.PixelOffset = PixelOffsetAt(position);
  WinInvalidateRect(client, nullptr, FALSE);
}

}  // namespace

void Relayout(USHORT reload) {
  if (reload) LoadDay();
  const HWND scrollBar = VerticalScrollBar(ClientWindow);
  ScrollState.ScrollPosition = 0;
  ScrollState.PixelOffset = 0;
  WinInvalidateRect(ClientWindow, nullptr, FALSE);
  PaintDay(ClientWindow, 0);
  ScrollState.ScrollRange = SHORT(HiddenHeight() / PixelsPerPosition + 1);
  WinSendMsg(scrollBar, SBM_SETSCROLLBAR, MPFROMSHORT(ScrollState.ScrollPosition),
             MPFROM2SHORT(0, ScrollState.ScrollRange));
  WinSendMsg(scrollBar, SBM_SETTHUMBSIZE,
             MPFROM2SHORT(ScrollState.VisibleHeight, std::min<LONG>(ScrolledHeight(), INT16_MAX)), MPVOID);
  WinInvalidateRect(ClientWindow, nullptr, FALSE);
  ReadingPlacesAfterRelayout(reload);
}

MRESULT SizeClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Relayout(0);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT ScrollClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  SHORT position = 0;
  if (NewScrollPosition(SHORT2FROMMP(mp2), SHORT1FROMMP(mp2), &position)) MoveView(hwnd, position);
  AttentionReading = -1;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void ScrollClientToOffset(HWND client, LONG offset) {
  SHORT position = 0;
  while (position < ScrollState.ScrollRange && PixelOffsetAt(SHORT(position + 1)) <= offset) ++position;
  MoveView(client, position);
}
