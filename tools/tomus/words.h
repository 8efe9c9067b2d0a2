// SPDX-License-Identifier: GPL-2.0-or-later
// Words of a verse as a search sees them: a word is a run of letters and
// digits (any script; punctuation, quotes, dashes and blanks end it), and
// letter case is ignored by comparing lower-case forms.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct WordSpan {
  size_t begin;  // byte offsets of the word in the UTF-8 text
  size_t end;
  std::string folded;  // the word in lower case
};

// Calls found for each word of a UTF-8 text, in order.
void ForEachWord(std::string_view text, const std::function<void(const WordSpan&)>& found);
std::vector<WordSpan> WordsOf(std::string_view text);

// The lower-case words of a search's text ("Love, joy" gives love and joy).
std::vector<std::string> FoldedWords(std::string_view text);
