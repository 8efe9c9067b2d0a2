// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 module texts to code page 850, with the transliterations counted.
#include "plain_text.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "format_message.h"
#include "pm/cp850.h"
#include "pm/utf8.h"
#include "transliterate.h"

namespace {

// Converts text one code point at a time, trying ASCII, then the code page, then the
// transliteration table, and last a question mark. The last two are counted in the caller's
// report, which adds up over several calls and is later turned into lines in code point order.
std::string Utf8Of(uint32_t point) {
  std::string out;
  PmAppendUtf8(out, point);
  return out;
}

// The code page byte of a character beyond ASCII, 0 when it has none.
char Cp850Byte(uint32_t point) {
  // Kept between calls, and characters without a byte are remembered too, as 0.
  static std::unordered_map<uint32_t, char> known;
  const auto found = known.find(point);
  if (found != known.end()) return found->second;
  const std::string converted = PmUtf8ToCp850(Utf8Of(point));
  // A lone "?" means no match here: the real question mark is ASCII and does not reach this
  // function.
  const char byte = converted.size() == 1 && converted != "?" ? converted[0] : 0;
  known.emplace(point, byte);
  return byte;
}

}  // namespace

std::string PlainCp850(const std::string& utf8, PlainTextReport& report) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // Moves i past the character, which is why the loop has no step of its own.
    const uint32_t point = PmNextCodePoint(utf8, i);
    if (point < 0x80) {
      out += char(point);
    } else if (const char byte = Cp850Byte(point)) {
      out += byte;
    } else if (const char* plain = TransliterationOf(Utf8Of(point))) {
      out += plain;
      ++report.transliterated[point];
    } else {
      out += '?';
      ++report.unknown[point];
    }
  }
  return out;
}

std::string WithoutParagraphSigns(const std::string& utf8) {
  static constexpr std::string_view Sign = "\u00B6";
  std::string out = utf8;
  // The search resumes at the same place, as the erased text may have been followed directly by
  // another sign.
  for (size_t at = out.find(Sign); at != std::string::npos; at = out.find(Sign, at)) {
    // For "A ¶ B" the sign is at 2 and the next text at 5, which leaves "A B"; with only blanks
    // behind it, the cut runs to the end.
    const size_t next = std::min(out.find_first_not_of(' ', at + Sign.size()), out.size());
    out.erase(at, next - at);
    // A sign that ended the text leaves no blank behind it.
    if (at == out.size()) {
      const size_t end = out.find_last_not_of(' ');
      // When nothing but blanks is left, the whole text goes.
      out.erase(end == std::string::npos ? 0 : end + 1);
    }
  }
  return out;
}

std::vector<std::string> DescribeReport(const PlainTextReport& report) {
  std::vector<std::string> lines;
  for (const auto& [point, times] : report.transliterated) {
    lines.push_back(FormatMessage("%s (U+%04X) written as %s %zu times", Utf8Of(point).c_str(), point,
                                  TransliterationOf(Utf8Of(point)), times));
  }
  for (const auto& [point, times] : report.unknown) {
    lines.push_back(FormatMessage("%s (U+%04X) has no place in code page 850, written as ? %zu times",
                                  Utf8Of(point).c_str(), point, times));
  }
  return lines;
}
