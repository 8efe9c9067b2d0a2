// SPDX-License-Identifier: GPL-2.0-or-later
// Text layout: breaking a paragraph into lines that fit the client window,
// placing them flush left (justified on request), centred or flush right,
// drawing the lines that fall inside the window and counting their height
// into ScrollState.
#pragma once

#include "packages/entry_list.h"
#include "pm/os2def.h"

// Alignments of a paragraph.
constexpr USHORT AlignJustified = 0;  // flush left, justified while JustifyText is on
constexpr USHORT AlignCentred = 1;
constexpr USHORT AlignRight = 2;

// Lays out a NUL-terminated paragraph (code page 850) below the top of the
// layout rectangle, in the presentation space's current font and colour;
// draws the lines inside the window when paint is non-zero. On return the
// rectangle's yTop is lower, and ScrollState's text height higher, by the
// paragraph's height; the break extra is 0.
void LayoutParagraph(HPS hps, const char* paragraph, RECTL* layout, USHORT alignment, USHORT paint);

// Draws the count characters of a laid-out line from start, beginning at
// the current position, in place of one GpiCharString: for a line whose
// characters are not all drawn alike. The break extra of a justified line
// is in force while it draws and is passed as extra (0 for other lines):
// the current position that GpiCharString leaves does not count it.
struct LineDrawer {
  void (*draw)(HPS hps, const char* start, LONG count, FIXED extra, const void* context);
  const void* context;
};

// LayoutParagraph with the lines drawn by the drawer (null: by
// GpiCharString). The drawer does not change how the lines are measured.
void LayoutDrawnParagraph(HPS hps, const char* paragraph, RECTL* layout, USHORT alignment, USHORT paint,
                          const LineDrawer* drawer);

// The chain of text pieces from first on, joined without separators and cut
// at 32,766 characters, in a buffer from new[]; null when no memory is left.
char* JoinTextPieces(const TextPiece* first);

// Joins the chain of text pieces from first on, without separators, and lays
// the result out as one paragraph. A joined text longer than 32,766
// characters is laid out up to there; when no memory is left to join the
// pieces, an empty paragraph (one empty line) stands in for the text.
void LayoutTextPieces(HPS hps, const TextPiece* first, RECTL* layout, USHORT alignment, USHORT paint);

// Moves the running top of the layout down by height pixels and counts them
// into ScrollState's text height, which stops at 32,767 rather than turning
// negative.
void AdvanceLayout(RECTL* layout, LONG height);
