// SPDX-License-Identifier: GPL-2.0-or-later
#include "made_package.h"

#include "day_reading.h"
#include "format_message.h"

namespace {

// Turns a made package into an image by joining each day's parts into one text, splitting that
// into records and checking the result. The first day that fails ends the work with its number in
// the message, and the image is then only partly filled.
DayReading ReadingOf(const MadeDay& day, unsigned char marker) {
  DayReading reading{day.head + day.body, {}};
  // With a 100-byte head and a 300-byte body the break is at 100 and the marker at 400.
  if (!day.body.empty()) reading.breaks.push_back(day.head.size());
  if (marker != 0) {
    reading.markerAt = reading.bytes.size();
    reading.bytes += char(marker) + day.reference;
  }
  return reading;
}

}  // namespace

bool AssemblePackage(const MadePackage& made, PackageImage& image, std::string& error) {
  image = PackageImage{};
  image.titles.push_back({made.title.substr(0, TitleFieldSize), ""});
  image.description = made.description.substr(0, MaxRecordLength);
  image.marker = made.marker;
  image.reserved[0] = made.layoutCodes ? LayoutCodesOn : 0;
  for (size_t slot = 0; slot < DaySlots; ++slot) {
    if (slot >= made.days.size()) {
      // An unused day still gets one empty record, because ParseSlot reads at least one record for
      // each slot.
      image.slots[slot] = {""};
      continue;
    }
    if (made.marker != 0 && made.days[slot].reference.find(char(made.marker)) != std::string::npos) {
      error = FormatMessage("day %zu: %s", slot + 1, MarkerInReferenceError(made.marker).c_str());
      return false;
    }
    const DayReading reading = ReadingOf(made.days[slot], made.marker);
    if (reading.bytes.size() > MaxDayBytes) {
      error = FormatMessage("day %zu holds %zu bytes, more than the 32,767 a day may hold", slot + 1,
                            reading.bytes.size());
      return false;
    }
    image.slots[slot] = SplitIntoRecords(reading);
    error = CheckDayRecords(reading, image.slots[slot], made.marker);
    if (!error.empty()) {
      error = FormatMessage("day %zu: %s", slot + 1, error.c_str());
      return false;
    }
  }
  return true;
}
