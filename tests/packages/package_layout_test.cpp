// SPDX-License-Identifier: GPL-2.0-or-later
// The rules the reader and qdp share: where a day's reference starts, how
// long a stored reference may be to be shown whole, which format bytes and
// titles count, and the DayTable's byte order.
#include "packages/package_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/read_package.h"
#include "packages/settings_record.h"
#include "support/package_writer.h"

namespace {

namespace pw = package_writer;

// Tables of inputs pin down the small layout helpers one by one, and the last test then holds one
// of them against the real reader. That test builds packages, writes them out and reads them back
// through ReadDay, so a limit that drifts away from the reader's own cutting fails here. The
// helper tests depend on nothing but their arguments. The reader test sets the shared Settings and
// DayIndex before reading and clears AnswersPresent afterwards.
TEST(PackageLayout, ReferenceStartsAtTheLastMarkerOfTheLastTwoPieces) {
  struct Row {
    const char* name;
    const char* beforeLast;
    const char* last;
    char marker;
    ReferencePiece piece;
    size_t at;
  };
  const Row rows[] = {
      {"inTheLastPiece", "", "Text ~Gen 1:1", '~', ReferencePiece::Last, 5},
      {"lastOccurrenceOfTheLastPiece", "", "a ~b c ~Gen 1:1", '~', ReferencePiece::Last, 7},
      {"lastPieceBeforeThePieceBefore", "x ~y", "z ~Ref", '~', ReferencePiece::Last, 2},
      {"inThePieceBefore", "Blessed are the poor -Mat", "t 5:3", '-', ReferencePiece::BeforeLast, 21},
      {"lastOccurrenceOfThePieceBefore", "a \\b \\c", "d", '\\', ReferencePiece::BeforeLast, 5},
      {"markerAlone", "", "~", '~', ReferencePiece::Last, 0},
      {"highMarker", "", "Text \xAERom 8:28", '\xAE', ReferencePiece::Last, 5},
      {"inNeither", "a b", "c d", '~', ReferencePiece::None, 0},
      {"emptyPieces", "", "", '~', ReferencePiece::None, 0},
      {"noMarkerTakesNothing", "", "Text ~not a reference", 0, ReferencePiece::None, 0},
      {"otherMarkerIsNotSeen", "", "Text ~Gen 1:1", '#', ReferencePiece::None, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReferenceStart start = FindReferenceStart(row.beforeLast, row.last, row.marker);
    EXPECT_EQ(start.piece, row.piece);
    // The offset means something only when a piece was found, so the zeros in the None rows are
    // placeholders that are not compared.
    if (row.piece != ReferencePiece::None) {
      EXPECT_EQ(start.at, row.at);
    }
  }
}

TEST(PackageLayout, MarkerRulesPrefixOnlyTheDash) {
  // The limit counts the marker byte: 1 + 255 characters gives 256, while the dash spends two of
  // the 255 on "- ", leaving 1 + 253 = 254.
  const struct {
    char marker;
    const char* prefix;
    size_t limit;
  } rows[] = {{'-', "- ", 254}, {'~', "", 256}, {'\\', "", 256}, {'#', "", 256}, {'\xAE', "", 256}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.marker);
    EXPECT_STREQ(ReferencePrefix(row.marker), row.prefix);
    EXPECT_EQ(StoredReferenceLimit(row.marker), row.limit);
  }
}

TEST(PackageLayout, AcceptedFormatsAndPlanTitles) {
  for (unsigned format = 0; format < 256; ++format) {
    // Both conditions matter: 13 is in range but ends in 3, and 40 ends in 0 but is above 32.
    const bool listed = format <= 32 && (format % 10 == 0 || format % 10 == 1 || format % 10 == 2);
    EXPECT_EQ(IsAcceptedFormat(format), listed) << format;
  }
  // The title is matched as a case-sensitive prefix from its first character, so a longer title
  // counts and a leading space does not.
  EXPECT_TRUE(IsReadingPlanTitle("Through the Bible"));
  EXPECT_TRUE(IsReadingPlanTitle("Through the Bible in a Year"));
  EXPECT_FALSE(IsReadingPlanTitle("Through the Bibl"));
  EXPECT_FALSE(IsReadingPlanTitle("through the Bible"));
  EXPECT_FALSE(IsReadingPlanTitle(" Through the Bible"));
  EXPECT_FALSE(IsReadingPlanTitle(""));
}

TEST(PackageLayout, DayTableNumbersAreLittleEndian) {
  unsigned char bytes[4];
  PutLittleEndian32(bytes, 0x12345678);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[1], 0x56);
  EXPECT_EQ(bytes[2], 0x34);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(LittleEndian32(bytes), 0x12345678u);
  // All bits set shows that a top byte of 0x80 or more is not lost or sign-extended.
  const unsigned char top[] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(LittleEndian32(top), 0xFFFFFFFFu);
}

// The limit qdp holds a day's reference to is the one up to which the
// reader shows it whole: one byte more and the reader cuts it.
TEST(PackageLayout, StoredReferenceLimitIsWhatTheReaderShowsWhole) {
  CoreTestDirectory directory;
  Settings = InitialSettings;
  DayIndex = 0;
  for (char marker : {'-', '~', '\\', '#'}) {
    for (size_t extra : {0, 1}) {
      const size_t stored = StoredReferenceLimit(marker) + extra;  // marker included
      SCOPED_TRACE(std::string(1, marker) + " " + std::to_string(stored));
      std::string reference;
      // Counting from 1 leaves room for the marker, and no letter here can be mistaken for one.
      for (size_t i = 1; i < stored; ++i) reference += char('a' + i % 26);
      // The record can reach 257 bytes, so it is split at 100 and the marker lands in the
      // next-to-last piece.
      const std::string record = std::string(1, marker) + reference;
      pw::Package package;
      package.Marker = marker;
      package.Slots[0] = {"text ", record.substr(0, 100), record.substr(100)};
      pw::WriteFile("P.QDP", pw::Build(package));
      const std::string shown = ReadDay("P.QDP").Reference;
      // Whole and cut references both fill the field, so only the comparison below tells them
      // apart.
      EXPECT_EQ(shown.size(), ReferenceLength);
      EXPECT_EQ(shown == ReferencePrefix(marker) + reference, extra == 0);
    }
  }
  // The backslash pass sets this flag and reading does not clear it.
  AnswersPresent = 0;
}

}  // namespace
