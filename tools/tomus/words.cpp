// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 is decoded one character at a time; a malformed byte counts as a
// character of its own that is no letter, so bad text never stops the walk.
#include "tools/tomus/words.h"

namespace {

struct Character {
  char32_t code;
  size_t length;
};

Character DecodeAt(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {byte, 1};
  size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
  char32_t code = byte & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, length};
}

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

void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(char(code));
  } else if (code < 0x800) {
    out->push_back(char(0xC0 | code >> 6));
    out->push_back(char(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(char(0xE0 | code >> 12));
    out->push_back(char(0x80 | (code >> 6 & 0x3F)));
    out->push_back(char(0x80 | (code & 0x3F)));
  } else {
    out->push_back(char(0xF0 | code >> 18));
    out->push_back(char(0x80 | (code >> 12 & 0x3F)));
    out->push_back(char(0x80 | (code >> 6 & 0x3F)));
    out->push_back(char(0x80 | (code & 0x3F)));
  }
}

}  // namespace

void ForEachWord(std::string_view text, const std::function<void(const WordSpan&)>& found) {
  WordSpan word{0, 0, {}};
  bool inWord = false;
  for (size_t at = 0; at < text.size();) {
    const Character character = DecodeAt(text, at);
    if (IsWordCharacter(character.code)) {
      if (!inWord) {
        word.begin = at;
        word.folded.clear();
        inWord = true;
      }
      AppendUtf8(Lower(character.code), &word.folded);
    } else if (inWord) {
      word.end = at;
      found(word);
      inWord = false;
    }
    at += character.length;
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
