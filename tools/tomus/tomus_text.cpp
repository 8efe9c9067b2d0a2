// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tomus/tomus_text.h"

#include <algorithm>

#include "pm/cp850.h"

namespace {

// The plain form of a character the code page lacks, or null.
const char* PlainForm(std::string_view utf8, size_t at, size_t* length) {
  // These are whole UTF-8 sequences and none is the start of another, so the order of the table
  // does not matter.
  static const std::pair<std::string_view, const char*> Forms[] = {
      {"\u2018", "'"},  {"\u2019", "'"},   {"\u201C", "\""}, {"\u201D", "\""}, {"\u2013", "-"},
      {"\u2014", "--"}, {"\u2026", "..."}, {"\u00A0", " "},  {"\u2009", " "},  {"\u200B", ""}};
  for (const auto& [from, to] : Forms) {
    // Near the end of the text substr gives a shorter piece, which then simply fails to match.
    if (utf8.substr(at, from.size()) == from) {
      *length = from.size();
      return to;
    }
  }
  return nullptr;
}

// Copies unmatched bytes one by one, so other multibyte characters pass through whole.
std::string Plain(std::string_view utf8) {
  std::string out;
  // No form is longer than the bytes it replaces (a long dash goes from 3 to 2), so this is enough
  // room.
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t length = 1;
    if (const char* form = PlainForm(utf8, at, &length)) {
      out += form;
    } else {
      out.push_back(utf8[at]);
    }
    at += length;
  }
  return out;
}

}  // namespace

std::string ForDisplay(std::string_view utf8) { return PmUtf8ToCp850(Plain(utf8)); }

// Converts piece by piece, cut at the span edges, so the length of the output at each cut is the
// new offset. In "Lord’s word" the span {9, 13} becomes {7, 11}. Spans must be in ascending order
// and must not split a character.
std::string ForDisplay(std::string_view utf8, std::vector<std::pair<size_t, size_t>>* spans) {
  std::string out;
  size_t done = 0;
  for (auto& [begin, end] : *spans) {
    // A span that overlaps the one before is cut to start where that one ended, so no text is
    // shown twice.
    begin = std::clamp(begin, done, utf8.size());
    end = std::clamp(end, begin, utf8.size());
    out += ForDisplay(utf8.substr(done, begin - done));
    const size_t shownBegin = out.size();
    out += ForDisplay(utf8.substr(begin, end - begin));
    begin = shownBegin;
    // Keeps the UTF-8 offset before the next line overwrites end with an output offset.
    done = end;
    end = out.size();
  }
  return out + ForDisplay(utf8.substr(done));
}

std::string FromDisplay(const std::string& cp850) { return PmCp850ToUtf8(cp850.c_str(), cp850.size()); }
