// SPDX-License-Identifier: GPL-2.0-or-later
// One day slot seen from both sides: the text and reference a source gives,
// and the piece records a package stores.
#pragma once

#include <string>
#include <vector>

struct DayReading {
  std::string bytes;                    // the text, then the marker and the reference when there is one
  std::vector<size_t> breaks;           // forced record boundaries: positions in bytes, ascending
  size_t markerAt = std::string::npos;  // where the marker stands; npos for a day without reference
};

// The marker as messages name it: "'~'", or "byte 200" when it is not plain ASCII.
std::string DescribeMarker(unsigned char marker);

// The records a day is stored in: the bytes cut at every forced boundary and
// then, within each part, into records of at most 255 bytes. An empty part
// (an empty day, or two boundaries in a row) is one empty record.
std::vector<std::string> SplitIntoRecords(const DayReading& day);

// What is wrong with a reference that holds the package's marker: the
// program takes the reference from the marker's last occurrence.
std::string MarkerInReferenceError(unsigned char marker);

// Checks that the program will read the stored day as written: the marker
// within the last two records, a reference that fits the program's field,
// and no marker near the end of a day without reference. Returns "" or
// what is wrong.
std::string CheckDayRecords(const DayReading& day, const std::vector<std::string>& records, unsigned char marker);

// True when the program shows the stored day: its first piece keeps some
// text once control bytes and the reference are taken off.
bool DayIsShown(const DayReading& day, const std::vector<std::string>& records);

// The day as the program reads the stored records: the marker where the
// program finds it. The boundaries are forced only where an automatic split
// would not give the same records.
DayReading ReadingFromRecords(const std::vector<std::string>& records, unsigned char marker);
