// SPDX-License-Identifier: GPL-2.0-or-later
// A package file held in memory: every field of the binary layout
// (docs/package-format.md), including the bytes the program ignores, so that
// a file read here and written again comes out byte for byte the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "packages/package_layout.h"

struct PackageTitle {
  std::string text;  // code page 850, at most 40 bytes
  std::string fill;  // the ignored bytes of the field after the title; missing bytes are zeros
};

struct PackageImage {
  unsigned char format = 0;
  std::array<unsigned char, 2> reserved = {0, 0};
  std::vector<PackageTitle> titles;                      // 1 to 7
  unsigned char marker = 0;                              // 0: the package's days have no reference
  std::array<std::vector<std::string>, DaySlots> slots;  // each slot's piece records, in order
  std::string description;                               // at most 255 bytes
  std::array<uint32_t, SpareTableEntries> spareEntries = {0, 0, 0};
};

// True when the first title makes the package a reading plan.
bool IsReadingPlan(const PackageImage& image);

// The package's bytes. The image must keep the limits above.
std::string SerializePackage(const PackageImage& image);

// Reads a whole package file. On failure returns false and says in `error`
// what is wrong and where; only well-formed files are accepted (see
// docs/package-source.md): every field within its limits, the day slots and
// the description one after another right behind the day table, and
// nothing after the description.
bool ParsePackage(const std::string& bytes, PackageImage& image, std::string& error);
