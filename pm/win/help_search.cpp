// SPDX-License-Identifier: GPL-2.0-or-later
// Word search over the panels of a help library: a panel is found when
// every word of the query begins some word of its title or text. Letter
// case of A to Z does not count; other characters, UTF-8 included, must be
// the same. Each panel's words are walked once, and each is compared with
// at most PmHelpMaxQueryWords query words of at most PmHelpMaxQueryLength
// bytes, so a search takes time in proportion to the library.
#include <algorithm>

#include "win/help_library.h"

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Word characters: letters, digits and every byte of a UTF-8 sequence, so
// that words in other scripts count as words too.
bool IsWordByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

std::vector<std::string> QueryWords(std::string_view query) {
  query = query.substr(0, std::min(query.size(), PmHelpMaxQueryLength));
  std::vector<std::string> words;
  for (size_t i = 0; i < query.size() && words.size() < PmHelpMaxQueryWords;) {
    if (!IsWordByte(query[i])) {
      ++i;
      continue;
    }
    std::string word;
    while (i < query.size() && IsWordByte(query[i])) word.push_back(Folded(query[i++]));
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  return words;
}

// Marks in found[k] each query word k that begins a word of text.
void MarkWords(std::string_view text, const std::vector<std::string>& words, std::vector<bool>& found) {
  for (size_t i = 0; i < text.size();) {
    if (!IsWordByte(text[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && IsWordByte(text[i])) ++i;
    const std::string_view word = text.substr(start, i - start);
    for (size_t k = 0; k < words.size(); ++k) {
      if (found[k] || words[k].size() > word.size()) continue;
      found[k] = std::equal(words[k].begin(), words[k].end(), word.begin(),
                            [](char a, char b) { return a == Folded(b); });
    }
  }
}

bool PanelHasAll(const PmHelpPanel& panel, const std::vector<std::string>& words) {
  std::vector<bool> found(words.size(), false);
  MarkWords(panel.title, words, found);
  for (const PmHelpBlock& block : panel.blocks) {
    // A word may run from one span into the next (an emphasised part of a
    // word), so the block's text is taken whole.
    std::string text;
    for (const PmHelpSpan& span : block.spans) text += span.text;
    MarkWords(text, words, found);
  }
  return std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

}  // namespace

std::vector<USHORT> PmSearchHelpLibrary(const PmHelpLibrary& library, std::string_view query) {
  const std::vector<std::string> words = QueryWords(query);
  std::vector<USHORT> panels;
  if (words.empty()) return panels;
  for (const PmHelpPanel& panel : library.panels) {
    if (PanelHasAll(panel, words)) panels.push_back(panel.id);
  }
  return panels;
}
