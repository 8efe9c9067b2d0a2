// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/main_window.h"

// Defines the shared window handles; relayout and scrolling to a reading use ClientWindow.
HWND MainFrame = 0;
HWND ClientWindow = 0;
