// SPDX-License-Identifier: GPL-2.0-or-later
// A reading whose text holds layout codes (packages/package_layout.h), set
// out as a page of a Bible: each heading on a line of its own in bold, each
// paragraph from a new line, the verse numbers smaller and raised above the
// words.
#pragma once

#include "packages/entry_list.h"
#include "pm/gpi.h"
#include "pm/os2def.h"

// Lays out the entry's text below the top of the layout rectangle, in the
// entry's face and size, and draws it when paint is non-zero. The body font
// is current before and after. A text without any word takes no height;
// when no memory is left to join the pieces, one empty line stands in.
void LayoutPassages(HPS hps, FATTRS* attrs, const PackageEntry* entry, RECTL* layout, USHORT paint);
