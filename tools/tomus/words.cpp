// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 is decoded one character at a time; a malformed byte counts as a
// character of its own that is no letter, so bad text never stops the walk.
#include "tools/tomus/words.h"

#include "pm/utf8.h"

namespace {

// Letters and digits: ASCII ones, and beyond ASCII everything from Latin-1's
// letters on except the signs, spaces and punctuation that verse texts use.
bool IsWordCharacter(char32_t code) {
  if (code < 0x80) return (code >= '0' && code <= '9') || ((code | 0x20) >= 'a' && (code | 0x20) <= 'z');
  if (code < 0xC0 || code == 0xD7 || code == 0xF7 || code == 0xFFFD || code == 0xFEFF) return false;
  if (code >= 0x2000 && code <= 0x2BFF) return false;  // punctuation, symbols, arrows
  if (code >= 0x3000 && code <= 0x303F) return false;
  return true;
}

char32_t Lower(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 0x20;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;
  if (code >= 0x100 && code <= 0x17F && code % 2 == 0 && code != 0x130 && code != 0x138) return code + 1;
  if (code >= 0x391 && code <= 0x3AB && code != 0x3A2) return code + 0x20;  // Greek
  if (code >= 0x410 && code <= 0x42F) return code + 0x20;                   // Cyrillic
  return code;
}

}  // namespace

void ForEachWord(std::string_view text, const std::function<void(const WordSpan&)>& found) {
  WordSpan word{0, 0, {}};
  bool inWord = false;
  for (size_t at = 0; at < text.size();) {
    size_t next = at;
    const char32_t code = PmNextCodePoint(text, next);
    if (IsWordCharacter(code)) {
      if (!inWord) {
        word.begin = at;
        word.folded.clear();
        inWord = true;
      }
      PmAppendUtf8(word.folded, Lower(code));
    } else if (inWord) {
      word.end = at;
      found(word);
      inWord = false;
    }
    at = next;
  }
  if (inWord) {
    word.end = text.size();
    found(word);
  }
}

std::vector<WordSpan> WordsOf(std::string_view text) {
  std::vector<WordSpan> words;
  ForEachWord(text, [&](const WordSpan& word) { words.push_back(word); });
  return words;
}

std::vector<std::string> FoldedWords(std::string_view text) {
  std::vector<std::string> words;
  ForEachWord(text, [&](const WordSpan& word) { words.push_back(word.folded); });
  return words;
}
