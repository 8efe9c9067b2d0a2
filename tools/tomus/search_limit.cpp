// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tomus/search_limit.h"

#include <algorithm>
#include <cctype>

// Matches the lower-cased text against the testament names first, then looks it up as a book of
// the module.
bool ReadSearchLimit(const BibleModule& module, const std::string& text, SearchQuery* query, std::string* reason) {
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // Clearing both first leaves book at 0 for a whole testament, and drops an earlier limit even
  // when the lookup fails.
  query->testament = 0;
  query->book = 0;
  if (lowered == "ot" || lowered == "old testament") {
    query->testament = 1;
    return true;
  }
  if (lowered == "nt" || lowered == "new testament") {
    query->testament = 2;
    return true;
  }
  Book book;
  if (!FindBook(module, text, &book)) {
    *reason = "there is no book called \"" + text + "\"";
    return false;
  }
  query->testament = book.testament;
  query->book = book.book;
  return true;
}
