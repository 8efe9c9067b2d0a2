// SPDX-License-Identifier: GPL-2.0-or-later
// The readings' places on the page. Painting notes them; the window's
// coordinates run upward from its bottom, the places downward from the top
// of the text, which the pixel offset moves up past the window's top.
#include "display/reading_places.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/main_window.h"
#include "display/scroll.h"
#include "pm/win.h"

std::vector<READINGPLACE> ReadingPlaces;
SHORT AttentionReading = -1;

namespace {

// The package file whose reading the next reload brings into view, "" for none.
char PackageToShow[WholeFileNameSize] = "";

SHORT ReadingCount() { return SHORT(std::min<size_t>(ReadingPlaces.size(), 0x7FFF)); }

// The reading at a distance from the top of the text; the last one for a
// distance past its end, -1 when there is no reading.
SHORT ReadingAtOffset(LONG offset) {
  for (SHORT index = 0; index < ReadingCount(); ++index) {
    if (offset < ReadingPlaces[size_t(index)].Bottom) return index;
  }
  return SHORT(ReadingCount() - 1);
}

SHORT ReadingAtTop() { return ReadingAtOffset(ScrollState.PixelOffset); }

}  // namespace

PackageEntry* ReadingEntry(SHORT index) {
  if (index < 0) return nullptr;
  PackageEntry* entry = EntryList;
  for (SHORT i = 0; entry && i < index; ++i) entry = entry->Next;
  return entry;
}

SHORT ReadingOfPackage(const char* wholeFileName) {
  SHORT index = 0;
  for (const PackageEntry* entry = EntryList; entry && index >= 0; entry = entry->Next, ++index) {
    if (std::strncmp(entry->WholeFileName, wholeFileName, WholeFileNameSize) == 0) return index;
  }
  return -1;
}

SHORT ReadingAtY(LONG y) {
  const LONG offset = LONG(ScrollState.VisibleHeight) - 1 - y + ScrollState.PixelOffset;
  if (ReadingCount() == 0 || offset >= ReadingPlaces.back().Bottom) return -1;
  return ReadingAtOffset(std::max<LONG>(offset, 0));
}

SHORT ReadingWithAttention() {
  if (AttentionReading >= 0 && AttentionReading < ReadingCount()) return AttentionReading;
  return ReadingAtTop();
}

LONG ReadingTopY(SHORT index) {
  const LONG top = index >= 0 && index < ReadingCount() ? ReadingPlaces[size_t(index)].Top : 0;
  const LONG y = LONG(ScrollState.VisibleHeight) - 1 - (top - ScrollState.PixelOffset);
  return std::clamp<LONG>(y, 0, std::max<LONG>(ScrollState.VisibleHeight - 1, 0));
}

void ShowReading(SHORT index) {
  if (index < 0 || index >= ReadingCount()) return;
  ScrollClientToOffset(ClientWindow, ReadingPlaces[size_t(index)].Top);
  AttentionReading = index;
}

void AttendReadingAt(LONG y) {
  const SHORT index = ReadingAtY(y);
  if (index == AttentionReading) return;
  AttentionReading = index;
  WinInvalidateRect(ClientWindow, nullptr, FALSE);
}

void StepReading(SHORT step) {
  if (ReadingCount() == 0) return;
  SHORT from = AttentionReading;
  if (from < 0 || from >= ReadingCount()) {
    from = ReadingAtTop();
    // A reading shown from its middle is the previous step's goal itself.
    if (step < 0 && ReadingPlaces[size_t(from)].Top < ScrollState.PixelOffset) ++from;
  }
  ShowReading(SHORT(std::clamp<LONG>(LONG(from) + step, 0, ReadingCount() - 1)));
}

void ShowPackageAfterReload(const char* wholeFileName) {
  std::snprintf(PackageToShow, sizeof PackageToShow, "%s", wholeFileName ? wholeFileName : "");
}

void ReadingPlacesAfterRelayout(USHORT reload) {
  AttentionReading = -1;
  if (!reload || PackageToShow[0] == '\0') return;
  const SHORT index = ReadingOfPackage(PackageToShow);
  PackageToShow[0] = '\0';
  ShowReading(index);
}
