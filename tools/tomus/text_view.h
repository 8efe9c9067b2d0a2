// SPDX-License-Identifier: GPL-2.0-or-later
// A pane of Tomus's window that shows paragraphs of text (code page 850)
// broken into lines that fit it, with its own scroll bar: chapter headings,
// verses with a band behind those of the passage, search results with the
// matched words marked, messages. A click on a paragraph tells the owner
// with WM_CONTROL (the pane's id and TVN_CHOOSE; mp2: the paragraph's
// index).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pm/pm.h"

#define TVN_CHOOSE 1

struct ViewParagraph {
  enum class Style { Text, Heading, Message } style = Style::Text;
  std::string text;
  bool band = false;                             // a band behind the whole paragraph
  std::vector<std::pair<size_t, size_t>> marks;  // byte ranges drawn marked
};

// Registers the pane's window class.
bool RegisterTextView(HAB hab);
// Creates a pane (and its scroll bar) as a child of parent, owned by it.
HWND CreateTextView(HWND parent, ULONG id);
// Places the pane, its scroll bar at its right edge.
void PlaceTextView(HWND view, LONG x, LONG y, LONG cx, LONG cy);
// Shows paragraphs, the paragraph first shown near the top.
void SetViewParagraphs(HWND view, std::vector<ViewParagraph> paragraphs, int first = 0);
// The text of one paragraph (for tests and logs); empty when there is none.
std::string ViewParagraphText(HWND view, int index);
