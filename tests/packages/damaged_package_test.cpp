// SPDX-License-Identifier: GPL-2.0-or-later
// Packages that break the format's limits: every field keeps its limit,
// reading stops at the end of the file, the file is closed, nothing crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "days/day_index.h"
#include "packages/core_test_directory.h"
#include "packages/package_reader.h"
#include "packages/read_package.h"
#include "packages/settings_record.h"
#include "support/package_writer.h"

namespace {

namespace pw = package_writer;

// Counts the entries of /proc/self/fd, so it needs Linux. The iterator that walks the folder holds
// a descriptor of its own and is counted too, so a result means something just in comparison with
// another one.
size_t OpenDescriptors() {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// A one-title package, tilde marker, slot k = "Day k ~Ref k".
pw::Package Sample() {
  // The marker is set before FillEverySlot because the slot texts carry it: slot 3 loads as text
  // "Text of day 3 " and reference "Ref 3". A test that changes the marker and reads the filled
  // slots has to fill them again.
  pw::Package package;
  package.Titles = {{"Sample"}};
  package.Marker = '~';
  pw::FillEverySlot(package);
  package.Description = "Sample description";
  return package;
}

class DamagedPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = InitialSettings;
    DayIndex = 0;
    AnswersPresent = 0;
  }
  CoreTestDirectory directory;
};

// When present is false, the text, title and reference are empty too. The description may still be
// there, since a separate call reads it.
struct Expected {
  bool present;
  std::string text;  // the pieces joined
  std::string title;
  std::string reference;
  std::string description;
};

struct Row {
  const char* name;
  // SHORT also takes the values just outside slots 0 to 365 that the last rows use, 366 and -1.
  // Entry 366 of the day table is the description's offset, so day 366 must not be taken for a
  // slot.
  SHORT day;
  std::function<std::string()> bytes;
  Expected expected;
};

TEST_F(DamagedPackageTest, EachDamageHasABoundedOutcome) {
  const std::string title40(40, 'L');
  const std::vector<Row> rows = {
      {"titleCountZero",
       3,
       [] {
         pw::Package package = Sample();
         package.Titles.clear();
         return pw::Build(package);
       },
       {true, "Text of day 3 ", "", "Ref 3", "Sample description"}},
      {"titleCountNegative",
       4,
       [] {
         pw::Package package = Sample();
         package.Titles.clear();
         package.TitleCount = -3;
         return pw::Build(package);
       },
       {true, "Text of day 4 ", "", "Ref 4", "Sample description"}},
      {"nineTitlesKeepSeven",
       8,
       [] {
         pw::Package package = Sample();
         package.Titles.clear();
         // Seven of the nine titles are kept, T0 to T6, and day 8 shows T1, as 8 modulo 7 is 1;
         // with nine kept it would be T8. The description takes T0.
         for (int i = 0; i < 9; ++i) package.Titles.push_back({"T" + std::to_string(i)});
         return pw::Build(package);
       },
       {true, "Text of day 8 ", "T1", "Ref 8", "T0: Sample description"}},
      {"titleLengthByteAbove40",
       0,
       [&] {
         // The second value is the stored length. A length of 200 is held to the field's 40
         // characters, so nothing after the field gets into the title.
         pw::Package package = Sample();
         package.Titles = {{title40, 200}};
         return pw::Build(package);
       },
       {true, "Text of day 0 ", title40, "Ref 0", title40 + ": Sample description"}},
      {"titleLengthByteShorterThanField",
       0,
       [] {
         pw::Package package = Sample();
         package.Titles = {{"Psalms and more", 6}};
         return pw::Build(package);
       },
       {true, "Text of day 0 ", "Psalms", "Ref 0", "Psalms: Sample description"}},
      {"referenceAcrossPiecesCutTo255",
       0,
       [] {
         // The first record has 6 + 249 = 255 characters, the longest a one-byte length can state.
         // The reference runs on into the second record and is cut at 255, which leaves room for 6
         // of the y.
         pw::Package package = Sample();
         package.Slots[0] = {"text ~" + std::string(249, 'x'), std::string(255, 'y')};
         return pw::Build(package);
       },
       {true, "text ", "Sample", std::string(249, 'x') + std::string(6, 'y'), "Sample: Sample description"}},
      {"dashReference255CutTo255",
       0,
       [] {
         // A dash reference keeps its dash and gains a space after it: 2 + 254 characters make
         // 256, one too many, so 253 of the r stay.
         pw::Package package = Sample();
         package.Marker = '-';
         package.Slots[0] = {"Some text ", "-" + std::string(254, 'r')};
         return pw::Build(package);
       },
       {true, "Some text ", "Sample", "- " + std::string(253, 'r'), "Sample: Sample description"}},
      {"slotOffsetBeyondFile",
       5,
       [] {
         std::string bytes = pw::Build(Sample());
         pw::PatchDayTable(bytes, 1, 5, 0x7FFFFFF0u);
         return bytes;
       },
       {false, "", "", "", "Sample: Sample description"}},
      {"slotOffsetMaximum",
       5,
       [] {
         std::string bytes = pw::Build(Sample());
         pw::PatchDayTable(bytes, 1, 5, 0xFFFFFFFFu);
         return bytes;
       },
       {false, "", "", "", "Sample: Sample description"}},
      {"slotEndBeforeStartReadsOneRecord",
       2,
       [] {
         pw::Package package = Sample();
         package.Slots[2] = {"first ", "second ~R"};
         // The start of slot 3 serves as the end of slot 2. Set to 10, it lies before slot 2
         // begins, yet one record is read. The record "second ~R" is not reached, so the reference
         // stays empty.
         std::string bytes = pw::Build(package);
         pw::PatchDayTable(bytes, 1, 3, 10);
         return bytes;
       },
       {true, "first ", "Sample", "", "Sample: Sample description"}},
      {"descriptionOffsetBeyondFile",
       0,
       [] {
         std::string bytes = pw::Build(Sample());
         pw::PatchDayTable(bytes, 1, 366, 0xFFFFFF00u);
         return bytes;
       },
       {true, "Text of day 0 ", "Sample", "Ref 0", "Sample: "}},
      {"descriptionCutByEndOfFile",
       0,
       [] {
         std::string bytes = pw::Build(Sample());
         return bytes.substr(0, bytes.size() - 5);
       },
       {true, "Text of day 0 ", "Sample", "Ref 0", "Sample: Sample descri"}},
      {"recordCutByEndOfFile",
       365,
       [] {
         std::string bytes = pw::Build(Sample());
         // Keeps the length byte and 9 characters of the last slot, "Text of d". The description
         // came after it and is gone, so its title prefix stands alone.
         size_t slot = pw::DayTableEntry(bytes, 1, 365);
         return bytes.substr(0, slot + 1 + 9);
       },
       {true, "Text of d", "Sample", "", "Sample: "}},
      {"headerCutInDayTable",
       0,
       [] {
         std::string bytes = pw::Build(Sample());
         return bytes.substr(0, pw::DayTableOffset(1) + 100);
       },
       {false, "", "", "", ""}},
      {"headerCutInTitles", 0, [] { return pw::Build(Sample()).substr(0, 20); }, {false, "", "", "", ""}},
      {"onlyTheFormatByte", 0, [] { return std::string(1, '\0'); }, {false, "", "", "", ""}},
      {"emptyFile", 0, [] { return std::string(); }, {false, "", "", "", ""}},
      {"dayIndexAboveRange",
       366,
       [] { return pw::Build(Sample()); },
       {false, "", "", "", "Sample: Sample description"}},
      {"dayIndexNegative", -1, [] { return pw::Build(Sample()); }, {false, "", "", "", "Sample: Sample description"}},
  };
  size_t descriptors = OpenDescriptors();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pw::WriteFile("BAD.QDP", row.bytes());
    DayIndex = row.day;
    Reading reading = ReadDay("BAD.QDP");
    EXPECT_EQ(reading.Present(), row.expected.present);
    EXPECT_EQ(reading.Text(), row.expected.text);
    EXPECT_EQ(reading.Title, row.expected.title);
    EXPECT_EQ(reading.Reference, row.expected.reference);
    EXPECT_LE(reading.Title.size(), 40u);
    EXPECT_LE(reading.Reference.size(), 255u);
    EXPECT_EQ(ReadPackageDescription("BAD.QDP"), row.expected.description);
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a package file was left open";
  }
}

// A slot whose end lies far beyond the file reads every record up to the
// end of the file and stops there: slot 0 to the description, 367 records.
TEST_F(DamagedPackageTest, SlotEndBeyondFileStopsAtEndOfFile) {
  pw::Package package = Sample();
  package.Marker = 0;
  // Sample filled the slots with tilde references; filling them again with marker 0 gives plain
  // texts. The start of slot 1, patched below, is the end of slot 0.
  pw::FillEverySlot(package);
  std::string bytes = pw::Build(package);
  pw::PatchDayTable(bytes, 1, 1, 0xFFFFFFFFu);
  pw::WriteFile("BAD.QDP", bytes);
  Reading reading = ReadDay("BAD.QDP");
  ASSERT_EQ(reading.Pieces.size(), 367u);
  EXPECT_EQ(reading.Pieces[0], "Text of day 0");
  EXPECT_EQ(reading.Pieces[365], "Text of day 365");
  EXPECT_EQ(reading.Pieces[366], "Sample description");
}

// A huge slot in a huge file stops after 4096 pieces.
TEST_F(DamagedPackageTest, SlotPiecesAreBounded) {
  // The slot's end is correct and the file is whole, so nothing but the piece limit stops the read
  // at 4096 of the 5000 records.
  pw::Package package = Sample();
  package.Marker = 0;
  package.Slots[0] = std::vector<std::string>(5000, "y");
  std::string bytes = pw::Build(package);
  pw::WriteFile("BAD.QDP", bytes);
  Reading reading = ReadDay("BAD.QDP");
  EXPECT_EQ(reading.Pieces.size(), 4096u);
  EXPECT_EQ(reading.Pieces.back(), "y");
}

// A fifo named like a package (put there after the folder was searched) is
// read as an empty file at once: no reading, no description, no waiting for
// a writer that never comes.
TEST_F(DamagedPackageTest, FifoInPlaceOfAPackageGivesNothingWithoutBlocking) {
  // Opening a fifo for reading normally waits for a writer, so a reader that does not avoid this
  // would hang the test here, not fail it.
  ASSERT_EQ(mkfifo("FIFO.QDP", 0644), 0);
  size_t descriptors = OpenDescriptors();
  Reading reading = ReadDay("FIFO.QDP");
  EXPECT_FALSE(reading.Present());
  EXPECT_EQ(reading.Lines, "");
  EXPECT_STREQ(ReadPackageDescription("FIFO.QDP"), "");
  EXPECT_EQ(OpenDescriptors(), descriptors) << "the fifo was left open";
}

// A slot may hold many full records; all of them are read when the file is
// well formed.
TEST_F(DamagedPackageTest, LongSlotWithinItsEndIsReadWhole) {
  // 20 records of 255 characters and a last one of 8 make 21 pieces. The marker stands in the last
  // record, so the reference "Ref" shows that the reading got that far.
  pw::Package package = Sample();
  package.Slots[0] = std::vector<std::string>(20, std::string(255, 'w'));
  package.Slots[0].push_back("end ~Ref");
  pw::WriteFile("P.QDP", pw::Build(package));
  Reading reading = ReadDay("P.QDP");
  ASSERT_EQ(reading.Pieces.size(), 21u);
  EXPECT_EQ(reading.Pieces[20], "end ");
  EXPECT_EQ(reading.Reference, "Ref");
}

}  // namespace
