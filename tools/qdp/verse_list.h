// SPDX-License-Identifier: GPL-2.0-or-later
// The list `qdp verses` reads: one reference a line (UTF-8), blank lines
// and lines starting with '#' left out, at most one a day of the year.
#pragma once

#include <string>
#include <vector>

struct ListedVerse {
  size_t line;            // 1-based, for messages
  std::string reference;  // blanks at both ends removed
};

// The references of the list. Returns false and says why in `error` (with
// the line) when the list holds none, more than 366, or a line that is no
// UTF-8 text or too long to be a reference.
bool ReadVerseList(const std::string& text, std::vector<ListedVerse>& verses, std::string& error);
