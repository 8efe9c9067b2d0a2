// SPDX-License-Identifier: GPL-2.0-or-later
// Values as a package source writes them: UTF-8 text with a few escapes,
// turned into the code page 850 bytes a package holds, and back.
//
//   \\     a backslash          \xHH   the code page 850 byte HH (hex)
//   \|     a record boundary (in a day's text and reference only)
#pragma once

#include <string>
#include <vector>

struct SourceValue {
  std::string bytes;                        // code page 850
  std::vector<size_t> breaks;               // forced record boundaries: positions in bytes, ascending
  std::vector<std::string> transliterated;  // typographic characters written with plain ones (UTF-8)
};

// Decodes a written value. Typographic characters without a place in code
// page 850 are written with plain ones (transliterate.h) and listed. Returns "" on success, else what is wrong.
std::string DecodeSourceValue(const std::string& written, bool allowBreaks, SourceValue& value);

// The written form of bytes with record boundaries at the given ascending
// positions: the inverse of DecodeSourceValue. Spaces at either end are
// escaped, because a source line's ends are trimmed. In a day's text or
// reference (dayValue) the layout codes are written as \h, \p and \v.
std::string EncodeSourceValue(const std::string& bytes, const std::vector<size_t>& breaks, bool dayValue);
