// SPDX-License-Identifier: GPL-2.0-or-later
#include "transliterate.h"

#include <algorithm>
#include <iterator>

namespace {

// Swaps typographic quotes, dashes, spaces and the like in UTF-8 text for plain ASCII through one
// fixed table. Transliterate walks the text, asks TransliterationOf about likely characters and
// can collect the distinct ones it replaced; DescribeTransliterations looks those up again to word
// a warning. The constant table is the only state they share.
struct Transliteration {
  const char* character;  // UTF-8
  const char* replacement;
};

// Quotes, dashes, ellipsis and the spaces of typesetting; all three bytes
// long in UTF-8.
constexpr Transliteration Table[] = {
    {"\u2018", "'"},   {"\u2019", "'"},  {"\u201A", "'"},  {"\u201B", "'"},   // single quotes
    {"\u2032", "'"},   {"\u201C", "\""}, {"\u201D", "\""}, {"\u201E", "\""},  // double quotes
    {"\u201F", "\""},  {"\u2033", "\""}, {"\u2039", "<"},  {"\u203A", ">"},
    {"\u2010", "-"},   {"\u2011", "-"},  {"\u2012", "-"},  {"\u2013", "-"},  // hyphens, en dash
    {"\u2212", "-"},   {"\u2014", "--"}, {"\u2015", "--"},                   // minus, em dash
    {"\u2026", "..."}, {"\u2002", " "},  {"\u2003", " "},  {"\u2009", " "},  // ellipsis, spaces
    {"\u200A", " "},   {"\u202F", " "},  {"\u2022", "*"},
};

// Transliterate compares and skips this many bytes, so a table entry of another length would not
// work.
constexpr size_t TableCharacterLength = 3;

}  // namespace

const char* TransliterationOf(std::string_view character) {
  for (const Transliteration& entry : Table) {
    if (character == entry.character) return entry.replacement;
  }
  return nullptr;
}

std::string Transliterate(std::string_view utf8, std::vector<std::string>* replaced) {
  std::string result;
  // No replacement is longer than three bytes, so the result never outgrows the input.
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const std::string_view character = utf8.substr(i, TableCharacterLength);
    // The table's characters all begin with byte 0xE2, so other bytes skip the lookup. Near the
    // end of the text substr gives fewer than three bytes, which match no entry.
    const char* replacement = static_cast<unsigned char>(utf8[i]) == 0xE2 ? TransliterationOf(character) : nullptr;
    if (replacement == nullptr) {
      result += utf8[i++];
      continue;
    }
    result += replacement;
    i += TableCharacterLength;
    if (replaced != nullptr && std::find(replaced->begin(), replaced->end(), character) == replaced->end()) {
      replaced->emplace_back(character);
    }
  }
  return result;
}

std::string DescribeTransliterations(const std::vector<std::string>& replaced) {
  std::string description;
  for (const std::string& character : replaced) {
    const char* replacement = TransliterationOf(character);
    if (replacement == nullptr) continue;
    if (!description.empty()) description += ", ";
    description += character + " as " + replacement;
  }
  return description;
}
