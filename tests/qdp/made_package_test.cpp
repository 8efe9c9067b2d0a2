// SPDX-License-Identifier: GPL-2.0-or-later
// Putting made days into a package: the head in a first record of its own,
// the reference behind the marker, days over the program's limit refused,
// and a daily verse list read and checked.
#include "made_package.h"

#include <gtest/gtest.h>

#include "verse_list.h"

namespace {

TEST(MadePackage, HeadStandsInTheFirstRecordAndTheReferenceLast) {
  MadePackage made{"Through the Bible in a Year", "A plan.", '~', false, {}};
  made.days.push_back({"Morning: Genesis 1-2 / Evening: Matthew 1", " " + std::string(600, 'x'), "(day 1 of 365)"});
  PackageImage image;
  std::string error;
  ASSERT_TRUE(AssemblePackage(made, image, error)) << error;
  ASSERT_TRUE(IsReadingPlan(image));
  const std::vector<std::string>& records = image.slots[0];
  // The evening link reads the first record to its end: it must hold the references alone.
  EXPECT_EQ(records.front(), "Morning: Genesis 1-2 / Evening: Matthew 1");
  std::string joined;
  for (const std::string& record : records) {
    EXPECT_LE(record.size(), MaxRecordLength);
    joined += record;
  }
  EXPECT_EQ(joined, made.days[0].head + made.days[0].body + "~(day 1 of 365)");
  // Days not given are empty.
  EXPECT_EQ(image.slots[1], std::vector<std::string>{""});
  EXPECT_EQ(image.slots[365], std::vector<std::string>{""});
}

TEST(MadePackage, RefusesADayOverTheProgramsLimit) {
  // Head, body, marker and reference together exactly at the limit.
  const size_t fits = MaxDayBytes - std::string("Psalms 119").size() - 1 - std::string("(day 1 of 365)").size();
  MadePackage made{"Through the Bible in a Year", "A plan.", '~', false, {}};
  made.days.push_back({"Psalms 119", std::string(fits, 'x'), "(day 1 of 365)"});
  PackageImage image;
  std::string error;
  ASSERT_TRUE(AssemblePackage(made, image, error)) << error;
  made.days[0].body += "x";
  EXPECT_FALSE(AssemblePackage(made, image, error));
  EXPECT_EQ(error, "day 1 holds 32768 bytes, more than the 32,767 a day may hold");
}

TEST(MadePackage, RefusesAReferenceTheProgramWouldCut) {
  MadePackage made{"Daily Verse (King James Version)", "Verses.", '-', false, {}};
  made.days.push_back({"Text", "", std::string(300, 'r')});
  PackageImage image;
  std::string error;
  EXPECT_FALSE(AssemblePackage(made, image, error));
  EXPECT_EQ(error.rfind("day 1: ", 0), 0u) << error;
}

TEST(MadePackage, RefusesAReferenceThatHoldsTheMarker) {
  // The program takes the reference from the marker's last occurrence: a
  // dash marker would leave "- 6" of "Proverbs 3:5-6".
  for (const char marker : {'-', '~'}) {
    MadePackage made{"Daily Verse (King James Version)", "Verses.", static_cast<unsigned char>(marker), false, {}};
    made.days.push_back({"Trust in the LORD.", "", "Proverbs 3:5-6"});
    made.days.push_back({"In all thy ways.", "", std::string("Proverbs ") + marker + " 3:6"});
    PackageImage image;
    std::string error;
    EXPECT_FALSE(AssemblePackage(made, image, error)) << marker;
    EXPECT_EQ(error, std::string(marker == '-' ? "day 1" : "day 2") + ": the reference contains the marker '" + marker +
                         "': the program would cut the reference there");
  }
}

TEST(VerseList, ReadsOneReferenceALine) {
  std::vector<ListedVerse> verses;
  std::string error;
  ASSERT_TRUE(ReadVerseList("# favourites\n\nJohn 3:16\r\n  Ps 23 \n#Gen 1\nRom 8:28", verses, error)) << error;
  ASSERT_EQ(verses.size(), 3u);
  EXPECT_EQ(verses[0].reference, "John 3:16");
  EXPECT_EQ(verses[0].line, 3u);
  EXPECT_EQ(verses[1].reference, "Ps 23");
  EXPECT_EQ(verses[2].reference, "Rom 8:28");
  EXPECT_EQ(verses[2].line, 6u);
}

TEST(VerseList, RefusesListsItCannotUse) {
  std::string tooMany;
  for (int i = 0; i < 367; ++i) tooMany += "John 3:16\n";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "the list holds no reference"},
      {"# only comments\n\n", "the list holds no reference"},
      {tooMany, "line 367: the list holds more than 366 references"},
      {"John 3:16\nJohn \xFF"
       "3:17\n",
       "line 2 is not UTF-8 text"},
      {"John 3:16\n" + std::string(300, 'J') + "\n", "line 2 is longer than 200 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<ListedVerse> verses;
    std::string error;
    EXPECT_FALSE(ReadVerseList(c.text, verses, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
