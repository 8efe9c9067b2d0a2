// SPDX-License-Identifier: GPL-2.0-or-later
#include "source_writer.h"

#include <algorithm>

#include "day_names.h"
#include "day_reading.h"
#include "format_message.h"
#include "source_value.h"

namespace {

// "keyword value", or the keyword alone for an empty value.
std::string DirectiveLine(const char* keyword, const std::string& value) {
  return keyword + (value.empty() ? "" : " " + value) + "\n";
}

std::string HexBytes(const std::string& bytes) {
  std::string words;
  for (unsigned char byte : bytes) words += FormatMessage(words.empty() ? "%02X" : " %02X", byte);
  return words;
}

std::string MarkerLine(unsigned char marker) {
  if (marker == 0) return "marker none\n";
  // A marker line takes a lone backslash, where EncodeSourceValue would write two.
  if (marker == '\\') return "marker \\\n";
  return "marker " + EncodeSourceValue(std::string(1, static_cast<char>(marker)), {}, false) + "\n";
}

void WriteHeader(const PackageImage& image, std::string& source) {
  source += FormatMessage("format %u\n", unsigned{image.format});
  // Three cases: the layout codes value with a zero after it gets its own directive, any other
  // nonzero pair is written as raw hex, and two zeros write nothing.
  if (image.reserved[0] == LayoutCodesOn && image.reserved[1] == 0) {
    source += "layout codes\n";
  } else if (image.reserved[0] != 0 || image.reserved[1] != 0) {
    source += FormatMessage("reserved %02X %02X\n", unsigned{image.reserved[0]}, unsigned{image.reserved[1]});
  }
  source += MarkerLine(image.marker);
  for (const PackageTitle& title : image.titles) {
    source += DirectiveLine("title", EncodeSourceValue(title.text, {}, false));
    // Zeros at the end of the fill are left out, zeros in between kept: 41 00 42 00 00 is written
    // as "41 00 42". A fill of zeros alone gives no line.
    const size_t used = title.fill.find_last_not_of('\0');
    if (used != std::string::npos) source += DirectiveLine("title-fill", HexBytes(title.fill.substr(0, used + 1)));
  }
  source += DirectiveLine("description", EncodeSourceValue(image.description, {}, false));
  const auto& spare = image.spareEntries;
  // One nonzero entry is enough to write all three, so that each keeps its position.
  if (std::any_of(spare.begin(), spare.end(), [](uint32_t entry) { return entry != 0; })) {
    source += FormatMessage("spare-offsets %u %u %u\n", spare[0], spare[1], spare[2]);
  }
}

// Boundaries in [from, to) of the day, moved to start at `from`.
std::vector<size_t> BreaksWithin(const std::vector<size_t>& breaks, size_t from, size_t to) {
  std::vector<size_t> part;
  for (size_t boundary : breaks) {
    // The end is exclusive, so callers pass one more than the last position they want.
    if (boundary >= from && boundary < to) part.push_back(boundary - from);
  }
  return part;
}

void WriteDayBody(const DayReading& day, std::string& source) {
  const bool hasRef = day.markerAt != std::string::npos;
  const size_t textEnd = hasRef ? day.markerAt : day.bytes.size();
  // With "ab~cd" and the marker at 2, the text takes boundaries 0 to 2 and the reference 3 to 5,
  // moved to 0 to 2. A boundary just before the marker thus belongs to the text.
  const std::vector<size_t> textBreaks = BreaksWithin(day.breaks, 0, textEnd + 1);
  // An empty text is still written when it has boundaries, which would otherwise be lost.
  if (textEnd > 0 || !textBreaks.empty()) {
    source += DirectiveLine("text", EncodeSourceValue(day.bytes.substr(0, textEnd), textBreaks, true));
  }
  // Written even when nothing follows the marker: the bare "ref" line records that the day has a
  // marker.
  if (hasRef) {
    const std::vector<size_t> refBreaks = BreaksWithin(day.breaks, textEnd + 1, day.bytes.size() + 1);
    source += DirectiveLine("ref", EncodeSourceValue(day.bytes.substr(textEnd + 1), refBreaks, true));
  }
}

bool WriteDay(const PackageImage& image, size_t slot, std::string& source, std::string& error) {
  const std::vector<std::string>& records = image.slots[slot];
  const DayReading day = ReadingFromRecords(records, image.marker);
  // Checked before anything of the day is written, so a day that would read back differently stops
  // the writer instead of being altered.
  const std::string problem = CheckDayRecords(day, records, image.marker);
  if (!problem.empty()) {
    error = FormatMessage("day %zu: ", slot + 1) + problem;
    return false;
  }
  const bool plan = IsReadingPlan(image);
  // A reading plan whose last day is one empty record gets no "day" line at all. An empty day
  // elsewhere, or in a calendar, still gets its line.
  if (plan && slot + 1 == LastDay && records == std::vector<std::string>{""}) return true;
  source += FormatMessage("\nday %zu", slot + 1);
  // In a calendar the date follows as a remark for the reader; the days of a plan have no date.
  source += plan ? "\n" : "  # " + DateOfDay(slot + 1) + "\n";
  WriteDayBody(day, source);
  return true;
}

}  // namespace

bool WritePackageSource(const PackageImage& image, std::string& source, std::string& error) {
  source.clear();
  WriteHeader(image, source);
  for (size_t slot = 0; slot < DaySlots; ++slot) {
    // On failure the source keeps the header and the days before the bad one, so callers must not
    // use it after false.
    if (!WriteDay(image, slot, source, error)) return false;
  }
  return true;
}
