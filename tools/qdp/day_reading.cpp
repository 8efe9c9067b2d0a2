// SPDX-License-Identifier: GPL-2.0-or-later
#include "day_reading.h"

#include "format_message.h"
#include "package_image.h"

namespace {

constexpr unsigned char DashMarker = '-';

void AppendChunks(const std::string& part, std::vector<std::string>& records) {
  if (part.empty()) records.push_back("");
  for (size_t at = 0; at < part.size(); at += MaxRecordLength) {
    records.push_back(part.substr(at, MaxRecordLength));
  }
}

// Index of the record that holds byte `position` of the concatenated records.
size_t RecordHolding(const std::vector<std::string>& records, size_t position) {
  size_t start = 0;
  for (size_t index = 0; index < records.size(); ++index) {
    if (position < start + records[index].size()) return index;
    start += records[index].size();
  }
  return records.size();
}

// Bytes of the last two records, where the program looks for the marker.
bool MarkerInLastTwo(const std::vector<std::string>& records, unsigned char marker) {
  const size_t count = records.size();
  for (size_t index = count >= 2 ? count - 2 : 0; index < count; ++index) {
    if (records[index].find(static_cast<char>(marker)) != std::string::npos) return true;
  }
  return false;
}

// The largest stored reference, marker included: the program's field holds
// 255 characters after the marker rules, which drop the marker, except the
// dash, which becomes "- ".
size_t ReferenceLimit(unsigned char marker) { return marker == DashMarker ? 254 : 256; }

// Where the program finds the marker in the concatenated records: its last
// occurrence in the last record, else in the record before; npos if neither.
size_t MarkerPosition(const std::vector<std::string>& records, unsigned char marker, size_t total) {
  const size_t first = records.size() >= 2 ? records.size() - 2 : 0;
  size_t start = total;
  for (size_t index = records.size(); marker != 0 && index-- > first;) {
    start -= records[index].size();
    const size_t found = records[index].rfind(static_cast<char>(marker));
    if (found != std::string::npos) return start + found;
  }
  return std::string::npos;
}

}  // namespace

std::string DescribeMarker(unsigned char marker) {
  return marker >= 32 && marker < 127 ? FormatMessage("'%c'", marker) : FormatMessage("byte %u", marker);
}

std::vector<std::string> SplitIntoRecords(const DayReading& day) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t boundary : day.breaks) {
    AppendChunks(day.bytes.substr(start, boundary - start), records);
    start = boundary;
  }
  AppendChunks(day.bytes.substr(start), records);
  return records;
}

std::string CheckDayRecords(const DayReading& day, const std::vector<std::string>& records,
                            unsigned char marker) {
  if (day.markerAt == std::string::npos) {
    if (marker != 0 && MarkerInLastTwo(records, marker)) {
      return "the marker " + DescribeMarker(marker) +
             " stands near the end of a day without reference, so the program would take what "
             "follows it as the reference; give the day a ref line";
    }
    return "";
  }
  const size_t stored = day.bytes.size() - day.markerAt;
  if (stored > ReferenceLimit(marker)) {
    return FormatMessage("the reference is %zu bytes long; at most %zu", stored - 1,
                         ReferenceLimit(marker) - 1);
  }
  if (RecordHolding(records, day.markerAt) + 2 < records.size()) {
    return "the marker must stand in one of the day's last two records; move the record boundaries";
  }
  return "";
}

bool DayIsShown(const DayReading& day, const std::vector<std::string>& records) {
  size_t end = records[0].size();
  if (day.markerAt != std::string::npos && day.markerAt < end) end = day.markerAt;
  for (size_t i = 0; i < end; ++i) {
    if (static_cast<unsigned char>(records[0][i]) >= 32) return true;
  }
  return false;
}

DayReading ReadingFromRecords(const std::vector<std::string>& records, unsigned char marker) {
  DayReading day;
  for (size_t index = 0; index < records.size(); ++index) {
    if (index > 0) day.breaks.push_back(day.bytes.size());
    day.bytes += records[index];
  }
  day.markerAt = MarkerPosition(records, marker, day.bytes.size());
  if (SplitIntoRecords({day.bytes, {}, day.markerAt}) == records) day.breaks.clear();
  return day;
}
