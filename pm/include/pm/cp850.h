// SPDX-License-Identifier: GPL-2.0-or-later
// Text is single-byte characters of code page 850 inside the program; the
// layer converts at its edge to and from the desktop's UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Code page 850 bytes to UTF-8.
std::string PmCp850ToUtf8(const char* text, size_t length);
std::string PmCp850ToUtf8(const char* text);

// UTF-8 to code page 850; characters without a place in the code page become '?'.
std::string PmUtf8ToCp850(const std::string& utf8);
