// SPDX-License-Identifier: GPL-2.0-or-later
// A Bible module read once through the scripture library into the outline
// the plans are computed from, with every verse's text kept for the days.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bible_outline.h"
#include "plain_text.h"
#include "tools/scripture/bible.h"

struct ModuleOutline {
  BibleOutline outline;
  // texts[book][chapter - 1][verse - 1], UTF-8 as the module gives it.
  std::vector<std::vector<std::vector<std::string>>> texts;
  // paragraphStarts[book][chapter - 1][verse - 1]: the module begins a paragraph there.
  std::vector<std::vector<std::vector<bool>>> paragraphStarts;
};

// Called as the reading proceeds: books read so far, of how many.
using ReadProgress = std::function<void(size_t done, size_t total)>;

// Reads every verse of the module. Books without any text (a New Testament
// module's Old Testament) are left out. False when the module holds no text.
bool ReadModuleOutline(const BibleModule& module, ModuleOutline& read, const ReadProgress& progress);
