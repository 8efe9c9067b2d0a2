// SPDX-License-Identifier: GPL-2.0-or-later
// Packages made from a Bible module (plans, calendars, daily verses) put
// together as a package image, with every day checked against the limits
// the program reads a day within.
#pragma once

#include <string>
#include <vector>

#include "package_image.h"

// The program counts a day's text in a signed 16-bit number, terminator included.
constexpr size_t MaxDayBytes = 32767;

// A day's parts, in code page 850. The head is the first record(s) on its
// own (the concordance links read a plan's first record); the body follows
// it in records of its own; the reference stands behind the marker.
struct MadeDay {
  std::string head;
  std::string body;
  std::string reference;
};

struct MadePackage {
  std::string title;        // at most 40 bytes
  std::string description;  // cut to 255 bytes
  unsigned char marker = 0;
  bool layoutCodes = false;   // the days' text holds layout codes (packages/package_layout.h)
  std::vector<MadeDay> days;  // day 1 first; days not given stay empty
};

// The image of the package. Returns false and says why in `error` when a
// day breaks a limit ("day 12 holds 33012 bytes, more than the 32,767 ...")
// or its reference holds the marker, which would cut it.
bool AssemblePackage(const MadePackage& made, PackageImage& image, std::string& error);
