// SPDX-License-Identifier: GPL-2.0-or-later
// Where a day's reference starts, for the program's reader and for qdp.
#include "packages/package_layout.h"

ReferenceStart FindReferenceStart(std::string_view beforeLast, std::string_view last, char marker) {
  if (marker == 0) return {ReferencePiece::None, 0};
  if (const size_t at = last.rfind(marker); at != std::string_view::npos) return {ReferencePiece::Last, at};
  if (const size_t at = beforeLast.rfind(marker); at != std::string_view::npos) {
    return {ReferencePiece::BeforeLast, at};
  }
  return {ReferencePiece::None, 0};
}
