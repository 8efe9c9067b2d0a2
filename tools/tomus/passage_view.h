// Tomus's client window shows one passage with its chapters around it,
// the passage itself highlighted, or a message; it scrolls with the
// frame's scroll bar.
#pragma once

#include <string>

#include "pm/pm.h"
#include "tools/tomus/references.h"

// Shows the chapters from the passage's first to its last (at most ten),
// the passage highlighted and scrolled into view.
void ShowPassage(HWND client, const Passage& passage);
// Shows a message instead of a passage.
void ShowMessage(HWND client, const std::string& text);

// WM_PAINT, WM_SIZE and WM_VSCROLL of the client window.
void PaintView(HWND client);
void LayoutView(HWND client);
void ScrollView(HWND client, USHORT command, SHORT position);
