// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 decoding, encoding and checking, for the layer and the tools.
#include "pm/utf8.h"

namespace {

// The continuation bytes that follow a lead byte: 1 to 3, 0 for a byte
// that cannot lead a sequence of more than one byte.
size_t ContinuationCount(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return 0;
}

// The smallest code point a sequence of each length may carry: a smaller
// one is an overlong form.
constexpr uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};

bool IsWellFormedPoint(uint32_t point, size_t length) {
  return point >= Smallest[length] && (point < 0xD800 || point > 0xDFFF) && point <= 0x10FFFF;
}

}  // namespace

uint32_t PmNextCodePoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const size_t extra = ContinuationCount(lead);
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return PmReplacementCharacter;
  }
  uint32_t point = lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (!PmIsUtf8Continuation(next)) {
      ++i;
      return PmReplacementCharacter;
    }
    point = (point << 6) | (next & 0x3F);
  }
  if (!IsWellFormedPoint(point, extra + 1)) {
    ++i;
    return PmReplacementCharacter;
  }
  i += extra + 1;
  return point;
}

void PmAppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

size_t PmFindInvalidUtf8(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size();) {
    const size_t start = i;
    // What is not well formed decodes as the replacement character and
    // takes one byte; the character itself, well formed, takes three.
    if (PmNextCodePoint(text, i) == PmReplacementCharacter && i == start + 1) return start;
  }
  return std::string_view::npos;
}
