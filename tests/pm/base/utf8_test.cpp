// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 one character at a time: decoding well-formed and damaged text,
// encoding every length of sequence, and finding the first byte that is not
// well-formed UTF-8.
#include "pm/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the UTF-8 decoder, encoder and validator against tables of sound and damaged text, and
// against each other. Decoded runs PmNextCodePoint over a whole string; that call moves the index
// itself, by a full character or by one byte of a damaged one, and the loop ends only because of
// this. The decoder replaces damage and goes on, whereas PmFindInvalidUtf8 reports where the first
// damage begins.
std::vector<uint32_t> Decoded(const std::string& text) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < text.size();) points.push_back(PmNextCodePoint(text, i));
  return points;
}

constexpr uint32_t Bad = PmReplacementCharacter;

TEST(Utf8, DecodesEachCharacterAndTakesOneByteOfADamagedOne) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<uint32_t> points;
  };
  // Worked example: E2 80 99 carries the bits 0x2, 0x00 and 0x19, and 0x2 << 12 | 0x00 << 6 | 0x19
  // is 0x2019. In E2 28 A1 the lead is replaced alone, so the '(' after it survives. Some literals
  // are split because a hex escape takes every hex digit that follows: "\xAF" and "a" in one
  // literal would be read as a single escape.
  const Row rows[] = {
      {"ascii", "Ab1", {'A', 'b', '1'}},
      {"twoBytes", "\xC3\xA9", {0xE9}},
      {"threeBytes", "\xE2\x80\x99", {0x2019}},
      {"fourBytes", "\xF0\x9F\x93\x96", {0x1F4D6}},
      {"nulByte", std::string("a\0b", 3), {'a', 0, 'b'}},
      {"loneContinuation", "\x80z", {Bad, 'z'}},
      {"cutOffAtTheEnd", "a\xE2\x80", {'a', Bad, Bad}},
      {"brokenByAnAsciiByte", "\xE2\x28\xA1", {Bad, '(', Bad}},
      {"leadBytesOfNoSequence", "\xF8\x81\x81\x81\xFF", {Bad, Bad, Bad, Bad, Bad}},
      {"overlongTwoBytes",
       "\xC0\xAF"
       "a",
       {Bad, Bad, 'a'}},
      {"overlongThreeBytes", "\xE0\x80\xAF", {Bad, Bad, Bad}},
      {"overlongFourBytes", "\xF0\x8F\xBF\xBF", {Bad, Bad, Bad, Bad}},
      {"surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
      {"justBeyondTheLastCodePoint", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
      {"largestFourByteForm", "\xF7\xBF\xBF\xBFz", {Bad, Bad, Bad, Bad, 'z'}},
      {"lastCodePoint", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"encodedReplacementCharacter", "\xEF\xBF\xBD", {0xFFFD}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Decoded(row.text), row.points);
  }
}

TEST(Utf8, EncodesWhatItDecodesAtEveryLength) {
  // The first and last code point of each encoded length, where an off-by-one in the length choice
  // would show.
  for (uint32_t point : {0x00u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    SCOPED_TRACE(point);
    std::string bytes;
    PmAppendUtf8(bytes, point);
    const size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    EXPECT_EQ(bytes.size(), length);
    EXPECT_EQ(Decoded(bytes), std::vector<uint32_t>{point});
    EXPECT_EQ(PmFindInvalidUtf8(bytes), std::string_view::npos);
  }
}

TEST(Utf8, FindsTheFirstByteThatIsNotWellFormed) {
  struct Row {
    const char* name;
    std::string text;
    size_t from;
    size_t invalid;  // npos: all well-formed
  };
  const size_t none = std::string_view::npos;
  // The reported index is that of the lead byte, not of the byte where the sequence breaks: "ab"
  // followed by E2 80 gives 2. It counts from the start of the text even when the search starts
  // later, so the last row, searched from 1, gives 2.
  const Row rows[] = {
      {"empty", "", 0, none},
      {"mixed", "a\xC3\xA9\xE2\x80\x99\xF0\x9F\x93\x96", 0, none},
      {"encodedReplacementCharacter", "\xEF\xBF\xBD", 0, none},
      {"loneContinuation", "ab\x80", 0, 2},
      {"overlongTwoBytes", "a\xC0\x80", 0, 1},
      {"overlongThreeBytes", "\xE0\x80\xAF", 0, 0},
      {"overlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 0},
      {"surrogate", "x\xED\xA0\x80", 0, 1},
      {"beyondTheLastCodePoint", "\xF4\x90\x80\x80", 0, 0},
      {"leadOfNoSequence", "\xF8\x88\x80\x80\x80", 0, 0},
      {"cutOff", "ab\xE2\x80", 0, 2},
      {"brokenSequence", "\xC3(", 0, 0},
      {"latin1", "caf\xE9", 0, 3},
      {"damageBeforeFromIsNotLookedAt",
       "\xFF"
       "abc",
       1, none},
      {"damageAfterFrom",
       "\xFF"
       "a\xFF",
       1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PmFindInvalidUtf8(row.text, row.from), row.invalid);
  }
}

}  // namespace
