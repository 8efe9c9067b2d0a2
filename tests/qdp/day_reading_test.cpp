// SPDX-License-Identifier: GPL-2.0-or-later
// qdp reads a day's records by the program's own marker rules: for every
// case the reference qdp finds is the one the program's reader takes off a
// package qdp wrote, and qdp refuses the references the reader would cut
// or not find.
#include "day_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/day_index.h"
#include "package_image.h"
#include "packages/core_test_directory.h"
#include "packages/read_package.h"
#include "packages/settings_record.h"
#include "support/package_writer.h"

namespace {

// The reader's reading of slot 0 of a package with these records.
Reading ReadByTheProgram(const std::vector<std::string>& records, char marker) {
  PackageImage image;
  image.titles = {{"Daily", ""}};
  image.marker = static_cast<unsigned char>(marker);
  image.slots[0] = records;
  image.description = "A reading.";
  package_writer::WriteFile("P.QDP", SerializePackage(image));
  Settings = InitialSettings;
  DayIndex = 0;
  const Reading reading = ReadDay("P.QDP");
  AnswersPresent = 0;
  return reading;
}

TEST(DayReading, QdpFindsTheReferenceWhereTheReaderTakesIt) {
  struct Row {
    const char* name;
    std::vector<std::string> records;
    char marker;
    size_t markerAt;  // in the records' bytes; npos: no reference
  };
  const size_t none = std::string::npos;
  const Row rows[] = {
      {"lastRecord", {"Text ~Gen 1:1"}, '~', 5},
      {"lastOfTwoInTheLastRecord", {"a ~b c ~Gen 1:1"}, '~', 7},
      {"acrossTheLastTwo", {"Blessed are the poor -Mat", "t 5:3"}, '-', 21},
      {"lastRecordBeforeTheOneBefore", {"x ~y ", "z ~Ref"}, '~', 7},
      {"thirdOfThree", {"one ", "two ", "three ~Jn 1:1"}, '~', 14},
      {"quizInTheRecordBefore", {"Who built the ark? \\No", "ah"}, '\\', 19},
      {"tooFarBack", {"a ~b", "cc", "dd"}, '~', none},
      {"absent", {"Only text"}, '~', none},
      {"noMarker", {"Text ~not a reference"}, 0, none},
  };
  CoreTestDirectory directory;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DayReading day = ReadingFromRecords(row.records, static_cast<unsigned char>(row.marker));
    EXPECT_EQ(day.markerAt, row.markerAt);
    const Reading reading = ReadByTheProgram(row.records, row.marker);
    if (row.markerAt == none) {
      EXPECT_EQ(reading.Text(), day.bytes);
      EXPECT_EQ(reading.Reference, "");
    } else {
      EXPECT_EQ(reading.Text(), day.bytes.substr(0, row.markerAt));
      EXPECT_EQ(reading.Reference, ReferencePrefix(row.marker) + day.bytes.substr(row.markerAt + 1));
    }
  }
}

// A reference one byte over the limit would be cut by the reader; a marker
// in a day without reference would be taken for one.
TEST(DayReading, CheckRefusesWhatTheReaderWouldNotShowAsWritten) {
  struct Row {
    const char* name;
    char marker;
    size_t referenceBytes;  // after the marker
    bool accepted;
  };
  const Row rows[] = {
      {"dashAtTheLimit", '-', 253, true}, {"dashOver", '-', 254, false},       {"tildeAtTheLimit", '~', 255, true},
      {"tildeOver", '~', 256, false},     {"quizAtTheLimit", '\\', 255, true}, {"quizOver", '\\', 256, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const unsigned char marker = static_cast<unsigned char>(row.marker);
    DayReading day{"Text ", {}, 5};
    day.bytes += row.marker + std::string(row.referenceBytes, 'r');
    EXPECT_EQ(CheckDayRecords(day, SplitIntoRecords(day), marker).empty(), row.accepted);
  }
  const DayReading withoutReference{"Text ~ and more", {}, std::string::npos};
  EXPECT_NE(CheckDayRecords(withoutReference, SplitIntoRecords(withoutReference), '~'), "");
  EXPECT_EQ(CheckDayRecords(withoutReference, SplitIntoRecords(withoutReference), '#'), "");
  const DayReading markerTooFarBack{"Text ~Ref", {5, 6, 7}, 5};
  EXPECT_NE(CheckDayRecords(markerTooFarBack, SplitIntoRecords(markerTooFarBack), '~'), "");
}

}  // namespace
