// SPDX-License-Identifier: GPL-2.0-or-later
// Typographic characters that code page 850 has no place for, and the plain
// characters written for them: what word processors and Bible modules use
// for quotes, dashes and ellipses becomes text the program can show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The replacement for one UTF-8 character (such as "’" or "—"), or nullptr
// when it has none.
const char* TransliterationOf(std::string_view character);

// UTF-8 text with every character of the table replaced. Each character
// replaced is added once to `replaced`, when given, in the order first met.
std::string Transliterate(std::string_view utf8, std::vector<std::string>* replaced = nullptr);

// "’ as ', — as --" for a warning about the characters in `replaced`.
std::string DescribeTransliterations(const std::vector<std::string>& replaced);
