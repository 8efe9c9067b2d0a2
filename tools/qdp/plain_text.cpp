// SPDX-License-Identifier: GPL-2.0-or-later
#include "plain_text.h"

#include <unordered_map>

#include "format_message.h"
#include "pm/cp850.h"
#include "transliterate.h"

uint32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t point = lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    point = (point << 6) | (next & 0x3F);
  }
  i += extra + 1;
  return point;
}

namespace {

std::string Utf8Of(uint32_t point) {
  std::string out;
  if (point < 0x80) {
    out += char(point);
  } else if (point < 0x800) {
    out += char(0xC0 | (point >> 6));
    out += char(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += char(0xE0 | (point >> 12));
    out += char(0x80 | ((point >> 6) & 0x3F));
    out += char(0x80 | (point & 0x3F));
  } else {
    out += char(0xF0 | (point >> 18));
    out += char(0x80 | ((point >> 12) & 0x3F));
    out += char(0x80 | ((point >> 6) & 0x3F));
    out += char(0x80 | (point & 0x3F));
  }
  return out;
}

// The code page byte of a character beyond ASCII, 0 when it has none.
char Cp850Byte(uint32_t point) {
  static std::unordered_map<uint32_t, char> known;
  const auto found = known.find(point);
  if (found != known.end()) return found->second;
  const std::string converted = PmUtf8ToCp850(Utf8Of(point));
  const char byte = converted.size() == 1 && converted != "?" ? converted[0] : 0;
  known.emplace(point, byte);
  return byte;
}

}  // namespace

std::string PlainCp850(const std::string& utf8, PlainTextReport& report) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t point = NextCodePoint(utf8, i);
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
