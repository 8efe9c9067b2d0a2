// SPDX-License-Identifier: GPL-2.0-or-later
#include "source_value.h"

#include <algorithm>

#include "format_message.h"
#include "packages/package_layout.h"
#include "pm/cp850.h"
#include "pm/utf8.h"
#include "transliterate.h"

namespace {

// The first character of a UTF-8 run that has no place in code page 850,
// described for a message with a way out.
std::string DescribeUnmappable(const std::string& run) {
  // Checked first, so that the walk below cuts the run into whole characters only.
  if (PmFindInvalidUtf8(run) != std::string_view::npos) return "the text is not valid UTF-8";
  for (size_t i = 0; i < run.size();) {
    const size_t start = i;
    const uint32_t point = PmNextCodePoint(run, i);
    const std::string character = run.substr(start, i - start);
    // A character has a place when it comes back unchanged from the trip to code page 850 and
    // back; the first one that does not is the one reported.
    if (PmCp850ToUtf8(PmUtf8ToCp850(character).c_str()) != character) {
      return FormatMessage(
          "'%s' (U+%04X) has no place in code page 850, the program's character set; "
          "write it with characters the code page has (such as a letter without its accent, "
          "or 'EUR' for the euro sign), or as \\xHH for a code page 850 byte",
          character.c_str(), unsigned(point));
    }
  }
  return "the text is not valid UTF-8";
}

// The run in code page 850 when every character has a place there.
bool ConvertExactly(const std::string& run, std::string& converted) {
  // Overwritten even when the answer is false, so a caller may use it only after true.
  converted = PmUtf8ToCp850(run);
  // A character the code page lacks cannot come back as itself, so comparing the round trip finds
  // any loss.
  return PmCp850ToUtf8(converted.c_str(), converted.size()) == run;
}

// Converts a run of plain UTF-8 text (no escapes) to code page 850; typographic
// characters the code page lacks are written with plain ones and listed.
std::string AppendPlainRun(const std::string& run, SourceValue& value) {
  // Bytes from 128 up belong to longer UTF-8 characters and pass here. A tab, for example, is
  // refused as code 9 with the advice to write \x09.
  for (unsigned char c : run) {
    if (c < 32 || c == 127) {
      return FormatMessage("a control character (code %u); write it as \\x%02X if it is meant", c, c);
    }
  }
  std::string converted;
  if (!ConvertExactly(run, converted)) {
    std::vector<std::string> replaced;
    // Only a run that fails as written is transliterated, so text the code page can hold stays
    // untouched and nothing is listed for it.
    const std::string plain = Transliterate(run, &replaced);
    // The message is made from the text after replacement, so it names a character that has no
    // plain form either. The value has not been changed yet at this point.
    if (!ConvertExactly(plain, converted)) return DescribeUnmappable(plain);
    for (std::string& character : replaced) {
      // The list covers the whole value, which may consist of several runs between escapes, so
      // each character is listed once however often it occurs.
      if (std::find(value.transliterated.begin(), value.transliterated.end(), character) ==
          value.transliterated.end()) {
        value.transliterated.push_back(std::move(character));
      }
    }
  }
  value.bytes += converted;
  return "";
}

// The escapes of the layout codes: \h a heading, \p a paragraph, \v a verse number.
constexpr char LayoutEscapes[][2] = {{'h', HeadingCode}, {'p', ParagraphCode}, {'v', VerseNumberCode}};

char LayoutCodeOfEscape(char kind) {
  // 0 means that the letter is no layout escape; DecodeEscape tests for it, so 0 itself cannot
  // serve as a layout code in the table.
  for (const auto& [escape, code] : LayoutEscapes) {
    if (escape == kind) return code;
  }
  return 0;
}

char EscapeOfLayoutCode(char code) {
  for (const auto& [escape, layoutCode] : LayoutEscapes) {
    if (layoutCode == code) return escape;
  }
  return 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the escape at written[i] (a backslash) and advances i past it.
std::string DecodeEscape(const std::string& written, size_t& i, bool allowBreaks, SourceValue& value) {
  // '\0' stands for a backslash with nothing after it, and gets its own message below.
  const char kind = i + 1 < written.size() ? written[i + 1] : '\0';
  if (kind == '\\') {
    value.bytes += '\\';
  } else if (kind == '|' && allowBreaks) {
    // The position counts decoded bytes, not written ones: "ab\|cd" gives the bytes "abcd" and a
    // break at 2. As bytes only grows, the positions come out ascending, and two boundaries in a
    // row give the same position twice.
    value.breaks.push_back(value.bytes.size());
  } else if (kind == '|') {
    return "a record boundary \\| is allowed only in a day's text and reference";
  } else if (const char code = LayoutCodeOfEscape(kind); code != 0 && allowBreaks) {
    value.bytes += code;
  } else if (code != 0) {
    return std::string("a layout code \\") + kind + " is allowed only in a day's text and reference";
  } else if (kind == 'x') {
    // -1 also covers a value that ends before the digit, so "\x4" at the end is refused without
    // reading past it.
    const int high = i + 2 < written.size() ? HexDigit(written[i + 2]) : -1;
    const int low = i + 3 < written.size() ? HexDigit(written[i + 3]) : -1;
    if (high < 0 || low < 0) return "\\x must be followed by two hex digits";
    // The byte goes in as it is, past the control character check of plain runs: \x41 gives 4 * 16
    // + 1 = 65, and \x09 a tab.
    value.bytes += static_cast<char>(high * 16 + low);
    // The two digits; the backslash and the x are skipped by the common step below, four
    // characters in all.
    i += 2;
  } else if (kind == '\0') {
    return "a backslash at the end of the line; write \\\\ for a backslash";
  } else {
    return std::string("unknown escape \\") + kind + "; write \\\\ for a backslash";
  }
  i += 2;
  return "";
}

}  // namespace

std::string DecodeSourceValue(const std::string& written, bool allowBreaks, SourceValue& value) {
  value = SourceValue();
  size_t i = 0;
  while (i < written.size()) {
    // A backslash byte never occurs inside a longer UTF-8 character, so cutting here cannot split
    // one.
    const size_t escape = written.find('\\', i);
    const size_t runEnd = escape == std::string::npos ? written.size() : escape;
    std::string error = AppendPlainRun(written.substr(i, runEnd - i), value);
    i = runEnd;
    // After the run, i is either at the end or on a backslash, which is what DecodeEscape expects.
    // It moves i on when it succeeds, so the loop ends.
    if (error.empty() && i < written.size()) error = DecodeEscape(written, i, allowBreaks, value);
    if (!error.empty()) return error;
  }
  return "";
}

std::string EncodeSourceValue(const std::string& bytes, const std::vector<size_t>& breaks, bool dayValue) {
  std::string written;
  size_t nextBreak = 0;
  // Goes one past the last byte, so that a boundary at the very end is written too.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    // Writes equal positions once each. The positions must ascend: one smaller than its
    // predecessor would never match i, and would hold back all those after it.
    for (; nextBreak < breaks.size() && breaks[nextBreak] == i; ++nextBreak) written += "\\|";
    if (i == bytes.size()) break;
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\\') {
      written += "\\\\";
    } else if (const char escape = dayValue ? EscapeOfLayoutCode(bytes[i]) : 0) {
      written += std::string("\\") + escape;
    } else if (c < 32 || c == 127) {
      written += FormatMessage("\\x%02X", c);
    } else {
      written += PmCp850ToUtf8(&bytes[i], 1);
    }
  }
  // A value of a single space is escaped here and then begins with a backslash, so the next line
  // leaves it alone.
  if (!written.empty() && written.back() == ' ') written.replace(written.size() - 1, 1, "\\x20");
  if (!written.empty() && written.front() == ' ') written.replace(0, 1, "\\x20");
  return written;
}
