// SPDX-License-Identifier: GPL-2.0-or-later
#include "verse_list.h"

#include "format_message.h"
#include "package_image.h"
#include "pm/utf8.h"

namespace {

// Turns the text of a verse list into numbered references in one pass, stopping at the first bad
// line. Each line is trimmed, skipped if blank or a comment, then checked for encoding, length and
// count before it is stored; whether it names a real passage is not checked here.
constexpr size_t MaxReferenceBytes = 200;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (PmNextCodePoint(text, i) == PmReplacementCharacter) return false;
  }
  return true;
}

}  // namespace

bool ReadVerseList(const std::string& text, std::vector<ListedVerse>& verses, std::string& error) {
  verses.clear();
  size_t line = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line;
    const std::string reference = Trimmed(text.substr(start, end - start));
    // Without a final newline this lands one past the size, which still ends the loop; a final
    // newline adds no empty line.
    start = end + 1;
    if (reference.empty() || reference[0] == '#') continue;
    if (!IsUtf8(reference) || reference.find('\0') != std::string::npos) {
      error = FormatMessage("line %zu is not UTF-8 text", line);
    } else if (reference.size() > MaxReferenceBytes) {
      error = FormatMessage("line %zu is longer than %zu bytes, too long for a reference", line, MaxReferenceBytes);
    } else if (verses.size() == DaySlots) {
      error = FormatMessage("line %zu: the list holds more than %zu references, one for each day", line, DaySlots);
    }
    // Also tests what the caller passed in: error must be empty on entry, or the first reference
    // fails.
    if (!error.empty()) return false;
    verses.push_back({line, reference});
  }
  if (verses.empty()) error = "the list holds no reference";
  return !verses.empty();
}
