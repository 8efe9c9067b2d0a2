// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a package source (docs/package-source.md) into a package image.
#pragma once

#include <string>
#include <vector>

#include "package_image.h"

struct SourceMessage {
  size_t line;  // 1-based; 0 for the source as a whole
  std::string text;
};

struct ParsedSource {
  PackageImage image;                   // complete only when errors is empty
  std::vector<SourceMessage> errors;    // in line order
  std::vector<SourceMessage> warnings;  // days the program will not show
};

ParsedSource ParsePackageSource(const std::string& source);
