// SPDX-License-Identifier: GPL-2.0-or-later
// Module texts (UTF-8) as the code page 850 a package holds: characters the
// code page lacks are written as their plain equivalents from the
// transliteration table (’ as ', — as --), and those with none as '?', each
// counted so that the user can be told.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PlainTextReport {
  std::map<uint32_t, size_t> transliterated;  // code point -> times written as its plain equivalent
  std::map<uint32_t, size_t> unknown;         // code point -> times written as '?'
};

// The text in code page 850, the conversions counted in `report`.
std::string PlainCp850(const std::string& utf8, PlainTextReport& report);

// The text without the paragraph signs (¶) some modules (the King James
// Version) put where a paragraph begins, and without the blanks after each
// sign: "¶ And God said" gives "And God said".
std::string WithoutParagraphSigns(const std::string& utf8);

// One line per converted character, for warnings: "’ (U+2019) written as ' 2841 times".
std::vector<std::string> DescribeReport(const PlainTextReport& report);
