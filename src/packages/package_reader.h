// SPDX-License-Identifier: GPL-2.0-or-later
// The two readers of package files (docs/package-format.md).
#pragma once

#include <cstdio>

#include "packages/entry_list.h"

// Reads the package's slot for the shown day into the working entry (whose
// FirstPiece text the caller passes empty) and, when textFile is not null,
// appends the package's lines to it. The reading is present when
// entry->FirstPiece.Text is not empty on return. May set AnswersPresent.
void ReadPackageDay(const char* fileName, PackageEntry* entry, FILE* textFile);

// The package's first title, what a reader knows it by (at most 40
// characters); "" when the file cannot be read or has no title. The result
// stays valid until the next call.
const char* ReadPackageTitle(const char* fileName);

// The first title and the description joined by ": " (or the description
// alone when both would not fit), at most 255 characters; "" when the file
// cannot be opened. The result stays valid until the next call.
const char* ReadPackageDescription(const char* fileName);
