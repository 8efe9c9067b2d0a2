// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications: org.freedesktop.Notifications on the user's
// session bus, and whether a window can be seen.
#pragma once

#include "pm/os2def.h"

// Shows a notification with the summary and body (code page 850; the body
// is cut to 1000 characters) and the one action "default". A later call
// replaces the notification still shown. When the user activates it (the
// server's ActionInvoked signal for this notification and "default"), msg
// is posted to hwnd with mp1 and 0. The call does not wait for the server;
// FALSE when there is no session bus. Signals from anyone but the owner of
// the notification service are ignored.
BOOL PmNotify(PCSZ summary, PCSZ body, HWND hwnd, ULONG msg, MPARAM mp1);

// TRUE when the top-level window of hwnd is minimized, hidden or lies wholly
// or partly under another shown window. Under X the stacking order of the
// screen's windows tells; where it cannot be read, a window that is not the
// active one counts as covered.
BOOL PmWindowMinimized(HWND hwnd);
BOOL PmWindowCovered(HWND hwnd);
