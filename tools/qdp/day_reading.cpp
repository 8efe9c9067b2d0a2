// SPDX-License-Identifier: GPL-2.0-or-later
// A day's text and reference cut into records and read back, by the rules
// of the program's reader (packages/package_layout.h).
#include "day_reading.h"

#include <string_view>

#include "format_message.h"
#include "package_image.h"

namespace {

void AppendChunks(const std::string& part, std::vector<std::string>& records) {
  // The loop below adds nothing for an empty part, so its one empty record is added here.
  if (part.empty()) records.push_back("");
  for (size_t at = 0; at < part.size(); at += MaxRecordLength) {
    records.push_back(part.substr(at, MaxRecordLength));
  }
}

// Index of the record that holds byte `position` of the concatenated records.
size_t RecordHolding(const std::vector<std::string>& records, size_t position) {
  // An empty record holds no position: with sizes 255, 0 and 45, byte 255 is in record 2. A
  // position past the end, npos included, gives records.size().
  size_t start = 0;
  for (size_t index = 0; index < records.size(); ++index) {
    if (position < start + records[index].size()) return index;
    start += records[index].size();
  }
  return records.size();
}

size_t TotalSize(const std::vector<std::string>& records) {
  size_t total = 0;
  for (const std::string& record : records) total += record.size();
  return total;
}

// Where the program finds the marker (FindReferenceStart) in the
// concatenated records; npos where it finds none.
size_t MarkerPosition(const std::vector<std::string>& records, unsigned char marker) {
  const size_t total = TotalSize(records);
  const size_t count = records.size();
  // Both views point into the strings of `records`, and stay empty when there are too few records.
  const std::string_view last = count >= 1 ? records[count - 1] : std::string_view();
  const std::string_view beforeLast = count >= 2 ? records[count - 2] : std::string_view();
  const ReferenceStart start = FindReferenceStart(beforeLast, last, static_cast<char>(marker));
  switch (start.piece) {
    // start.at counts from the beginning of its piece, so the sizes before that piece are added:
    // with records of 255 and 45 bytes, a marker at 10 in the last one is at 300 - 45 + 10 = 265.
    case ReferencePiece::Last: return total - last.size() + start.at;
    case ReferencePiece::BeforeLast: return total - last.size() - beforeLast.size() + start.at;
    case ReferencePiece::None: break;
  }
  return std::string::npos;
}

}  // namespace

std::string DescribeMarker(unsigned char marker) {
  return marker >= 32 && marker < 127 ? FormatMessage("'%c'", marker) : FormatMessage("byte %u", marker);
}

std::string MarkerInReferenceError(unsigned char marker) {
  return "the reference contains the marker " + DescribeMarker(marker) + ": the program would cut the reference there";
}

std::vector<std::string> SplitIntoRecords(const DayReading& day) {
  std::vector<std::string> records;
  size_t start = 0;
  // Each part is cut afresh from its own start: 400 bytes with a break at 100 give records of 100,
  // 255 and 45 bytes. Breaks must ascend and stay within the bytes, or the subtraction would wrap.
  for (size_t boundary : day.breaks) {
    AppendChunks(day.bytes.substr(start, boundary - start), records);
    start = boundary;
  }
  // The part after the last break is added even when empty, so the result has at least one record,
  // which DayIsShown relies on.
  AppendChunks(day.bytes.substr(start), records);
  return records;
}

// `records` must be the split of this same day, since markerAt is a position in its bytes and is
// looked up in the records.
std::string CheckDayRecords(const DayReading& day, const std::vector<std::string>& records, unsigned char marker) {
  if (day.markerAt == std::string::npos) {
    if (MarkerPosition(records, marker) != std::string::npos) {
      return "the marker " + DescribeMarker(marker) +
             " stands near the end of a day without reference, so the program would take what "
             "follows it as the reference; give the day a ref line";
    }
    return "";
  }
  // Counts the marker as well as the reference, which is why the message takes one off both
  // numbers.
  const size_t stored = day.bytes.size() - day.markerAt;
  const size_t limit = StoredReferenceLimit(static_cast<char>(marker));
  if (stored > limit) {
    return FormatMessage("the reference is %zu bytes long; at most %zu", stored - 1, limit - 1);
  }
  // With four records, a marker in record 1 fails (1 + 2 < 4) and one in record 2 passes.
  if (RecordHolding(records, day.markerAt) + 2 < records.size()) {
    return "the marker must stand in one of the day's last two records; move the record boundaries";
  }
  return "";
}

bool DayIsShown(const DayReading& day, const std::vector<std::string>& records) {
  size_t end = records[0].size();
  // A marker in a later record leaves the whole first record to be searched.
  if (day.markerAt != std::string::npos && day.markerAt < end) end = day.markerAt;
  for (size_t i = 0; i < end; ++i) {
    // A space counts as text here, and the cast keeps bytes from 128 up from looking like negative
    // control values.
    if (static_cast<unsigned char>(records[0][i]) >= 32) return true;
  }
  return false;
}

DayReading ReadingFromRecords(const std::vector<std::string>& records, unsigned char marker) {
  DayReading day;
  for (size_t index = 0; index < records.size(); ++index) {
    // The size before appending is where this record starts; an empty record makes the same
    // position appear twice, which SplitIntoRecords turns back into an empty record.
    if (index > 0) day.breaks.push_back(day.bytes.size());
    day.bytes += records[index];
  }
  day.markerAt = MarkerPosition(records, marker);
  // The breaks are dropped all together or not at all: records of 255 and 45 bytes need none,
  // while 100, 255 and 45 keep both 100 and 355.
  if (SplitIntoRecords({day.bytes, {}, day.markerAt}) == records) day.breaks.clear();
  return day;
}
