// SPDX-License-Identifier: GPL-2.0-or-later
// What the window holds while it runs: the translation, the passage shown,
// the history of what was shown, the last search and its results, the
// search index of the translation (loaded on the first search), and a
// reference from a link that waits to be shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pm/pm.h"
#include "tools/scripture/bible.h"
#include "tools/tomus/tomus_app.h"
#include "tools/tomus/word_index.h"

struct Tomus {
  HWND frame = 0;
  HWND client = 0;
  const BibleModule* module = nullptr;
  bool forwardXiphos = false;
  bool filling = false;  // lists being filled: their selections are not the user's

  std::vector<std::string> history;  // passage names, oldest first
  size_t historyAt = 0;              // the entry shown; history.size() when none

  std::unique_ptr<WordIndex> index;  // of module
  SearchQuery query;
  std::vector<uint32_t> results;

  std::string pendingLink;     // the newest reference from a link not yet shown
  std::string pendingRefusal;  // or why the newest link could not be shown
  bool linkPosted = false;     // WM_TOMUS_SHOWLINK is on its way
};

Tomus& TomusState();

// Fills the lists and shows the welcome text; called once the window exists.
void StartTomus(HWND frame, HWND client, const StartOptions& options);
// The text of an entry field, as UTF-8.
std::string TypedText(HWND client, ULONG id);
