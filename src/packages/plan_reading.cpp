// SPDX-License-Identifier: GPL-2.0-or-later
#include "packages/plan_reading.h"

#include <cstring>

#include "packages/entry_list.h"

namespace {

constexpr char HeadingOpen = '[';
constexpr char HeadingClose = ']';

// Strips spaces only; a tab or a line break at either end stays. A text of nothing but spaces
// comes out empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view FirstPieceText(const PackageEntry& entry) {
  return {entry.FirstPiece.Text, strnlen(entry.FirstPiece.Text, TextPieceSize)};
}

bool HasReadingLabels(const PackageEntry& entry) {
  const std::string_view piece = FirstPieceText(entry);
  return piece.find(MorningLabel) != std::string_view::npos || piece.find(EveningLabel) != std::string_view::npos;
}

bool HasEveningReading(const PackageEntry& entry) {
  return FirstPieceText(entry).find(EveningLabel) != std::string_view::npos;
}

// The result is a view into the entry's own text, so it is good only while the entry lives and its
// first piece is unchanged.
std::string_view PlanReadingNames(const PackageEntry& entry) {
  std::string_view names = TrimBlanks(FirstPieceText(entry));
  if (!names.empty() && names.front() == HeadingOpen) {
    names.remove_prefix(1);
    // Without a "]" find gives npos and the whole rest counts as the name.
    return TrimBlanks(names.substr(0, names.find(HeadingClose)));
  }
  // "Genesis 1-3 [Genesis 1] ..." gives "Genesis 1-3"; a piece without "[" is kept whole.
  return TrimBlanks(names.substr(0, names.find(HeadingOpen)));
}
