// SPDX-License-Identifier: GPL-2.0-or-later
// The font half of the Package Settings dialog: the font and size lists, a
// package's stored font, and assigning a font to a package.
#pragma once

#include "pm/gpi.h"
#include "pm/os2def.h"

// Point sizes offered, and the size a package without a stored size gets.
constexpr SHORT SmallestFontSize = 6;
constexpr SHORT LargestFontSize = 90;

// Fills the list with the distinct face names of the public fonts, leaving
// out bold and italic variants; empty when no font can be listed.
void FillFontList(HWND dialog, USHORT listId);

// Empties, in place, the face name of every record that names a bold or
// italic variant (" Bold" or " Italic" in the name) or repeats the name of
// an earlier record, so that each remaining face is listed once.
void ReduceFaceNames(FONTMETRICS* records, LONG count);

// Fills the list with the sizes 6 to 90 as two digits ("06" ... "90"), so
// that item index = size - 6.
void FillSizeList(HWND dialog, USHORT listId);

// Selects the package's stored face (default DefaultFace) and size (default
// 18) in the two lists. A face that is not listed, or a size outside 6 to
// 90, leaves its list with no selection.
void ShowStoredFont(HWND dialog, const char* package, USHORT fontListId, USHORT sizeListId);

// Stores the face and size under the package's keys in QUILLDAY.INI: 0 once
// stored, else why not (errno).
int StorePackageFont(const char* package, const char* face, SHORT size);

// Gives every loaded PackageEntry of the package file the face and size.
void ApplyFontToEntries(const char* package, const char* face, SHORT size);
