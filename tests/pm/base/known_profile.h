// SPDX-License-Identifier: GPL-2.0-or-later
// A small profile written out by hand from the file format: the image our
// writer must produce for it, and where its fields lie, so that tests can
// damage it on purpose.
//
//   application "Quillday": key "x" = 01 00 00 00, key "Face" = "Tms" and its NUL
//   application "B":        key "k" = "v" (one byte, no NUL)
#pragma once

#include <cstdint>
#include <string>

namespace known_profile {

// Offsets of the records in the image.
constexpr uint32_t QuilldayApp = 20;
constexpr uint32_t KeyX = 49;
constexpr uint32_t KeyFace = 79;
constexpr uint32_t AppB = 112;
constexpr uint32_t KeyK = 134;
constexpr uint32_t Size = 161;

inline std::string Image() {
  static const unsigned char bytes[] = {
      // header: signature, first application, file length, two zero words
      0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 161, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // 20: application "Quillday": next 112, first key 49, 0, name length 9 twice, name at 40
      112, 0, 0, 0, 49, 0, 0, 0, 0, 0, 0, 0, 9, 0, 9, 0, 40, 0, 0, 0,
      // 40: "Quillday" NUL
      'Q', 'u', 'i', 'l', 'l', 'd', 'a', 'y', 0,
      // 49: key "x": next 79, 0, name length 2 twice, name at 73, value length 4 twice, value at 75
      79, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 73, 0, 0, 0, 4, 0, 4, 0, 75, 0, 0, 0,
      // 73: "x" NUL, 75: the value
      'x', 0, 1, 0, 0, 0,
      // 79: key "Face": last key, 0, name length 5 twice, name at 103, value length 4 twice, value at 108
      0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 5, 0, 103, 0, 0, 0, 4, 0, 4, 0, 108, 0, 0, 0,
      // 103: "Face" NUL, 108: "Tms" NUL
      'F', 'a', 'c', 'e', 0, 'T', 'm', 's', 0,
      // 112: application "B": last application, first key 134, 0, name length 2 twice, name at 132
      0, 0, 0, 0, 134, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 132, 0, 0, 0,
      // 132: "B" NUL
      'B', 0,
      // 134: key "k": last key, 0, name length 2 twice, name at 158, value length 1 twice, value at 160
      0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 158, 0, 0, 0, 1, 0, 1, 0, 160, 0, 0, 0,
      // 158: "k" NUL, 160: "v"
      'k', 0, 'v'};
  static_assert(sizeof bytes == Size);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Overwrites the little-endian number at offset in image.
inline void Patch32(std::string& image, uint32_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = char(value >> (8 * i));
}

inline void Patch16(std::string& image, uint32_t offset, uint16_t value) {
  image[offset] = char(value);
  image[offset + 1] = char(value >> 8);
}

}  // namespace known_profile
