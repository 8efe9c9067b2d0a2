// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8, the desktop's text, one character at a time: decoding, encoding
// and the check of well-formed text. The layer converts with them at its
// edge (pm/cp850.h); the tools read and write UTF-8 with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The code point that a malformed or cut-off sequence decodes as.
constexpr uint32_t PmReplacementCharacter = 0xFFFD;

// True for the bytes that continue a sequence (10xxxxxx), which never
// begin a character.
constexpr bool PmIsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the UTF-8 sequence at text[i] and advances i past it. A byte that
// cannot lead a sequence, a sequence that is cut off or broken by a byte
// that cannot continue it, and one that is not well formed (an overlong
// form, a surrogate, a code point above U+10FFFF) decode as
// PmReplacementCharacter and take one byte, so that a walk over bad text
// always moves on and never yields what is not a character.
uint32_t PmNextCodePoint(std::string_view text, size_t& i);

// Appends the UTF-8 bytes of a code point.
void PmAppendUtf8(std::string& out, uint32_t point);

// Where the first byte that is not part of well-formed UTF-8 stands (no
// overlong forms, no surrogates, nothing above U+10FFFF), or
// std::string_view::npos when all of text from `from` on is UTF-8.
size_t PmFindInvalidUtf8(std::string_view text, size_t from = 0);
