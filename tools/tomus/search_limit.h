// SPDX-License-Identifier: GPL-2.0-or-later
// The part of the Bible a search is limited to, as a user names it: a
// book ("Rom", "Song of Solomon") or a testament ("OT", "Old Testament",
// "NT", "New Testament").
#pragma once

#include <string>

#include "tools/scripture/bible.h"
#include "tools/tomus/word_index.h"

// Sets the query's testament and book; false (and why) when the text names
// neither a testament nor a book of the module.
bool ReadSearchLimit(const BibleModule& module, const std::string& text, SearchQuery* query, std::string* reason);
