// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a package image back as a package source (docs/package-source.md)
// that builds into the same bytes.
#pragma once

#include <string>

#include "package_image.h"

// The source text, UTF-8. Returns false and says why in `error` when the
// image holds a day that no source can give (a day the program would read
// differently from the way it is stored).
bool WritePackageSource(const PackageImage& image, std::string& source, std::string& error);
