// SPDX-License-Identifier: GPL-2.0-or-later
// Text between SWORD (UTF-8) and the window system (code page 850):
// typographic quotes and dashes, which the code page lacks, become their
// plain forms so that "Lord’s" does not show as "Lord?s".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// UTF-8 text as code page 850 for showing.
std::string ForDisplay(std::string_view utf8);
// The same, with byte ranges of the UTF-8 text carried over to the result.
std::string ForDisplay(std::string_view utf8, std::vector<std::pair<size_t, size_t>>* spans);
// What a user typed (code page 850) as UTF-8.
std::string FromDisplay(const std::string& cp850);
