// SPDX-License-Identifier: GPL-2.0-or-later
// Bringing a top-level window to the front on a request that did not come
// from the user's own input (a message from another program).
#pragma once

#include "pm/os2def.h"

// Shows the window (restored if minimized), raises it and gives it the
// focus, as far as the desktop allows. Under X the focus is asked for with
// the server's current time, not the time of the program's last input
// event, which the server would take as stale and ignore.
BOOL PmBringToFront(HWND hwnd);
