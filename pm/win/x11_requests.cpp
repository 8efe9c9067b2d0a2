// SPDX-License-Identifier: GPL-2.0-or-later
// Xlib's record of its own requests. Qt sets a window's title through Xlib
// while XCB reads the replies and events, and Xlib then keeps a small note
// for each of its requests until it next waits for a reply itself: a
// program that changes its title at every step of the day grows by that
// note at every step. A round trip now and then lets Xlib drop its notes.
#include <QGuiApplication>

#include "win/internal.h"

// Xlib last: its macros (Bool, Status, None) would break Qt's headers.
#include <X11/Xlib.h>

namespace {

// Requests between two round trips: at most this many notes are kept.
constexpr int RequestsBetweenRoundTrips = 64;

}  // namespace

void PmSettleXlibRequests() {
  static int sinceRoundTrip = 0;
  if (++sinceRoundTrip < RequestsBetweenRoundTrips) return;
  sinceRoundTrip = 0;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->display()) XSync(x11->display(), False);
}
