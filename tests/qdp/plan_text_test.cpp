// SPDX-License-Identifier: GPL-2.0-or-later
// The written form of plan days: references Tomus reads back, the morning
// and evening form the concordance links read, and the passages' text.
#include "plan_text.h"

#include <gtest/gtest.h>

#include "synthetic_outline.h"

namespace {

BibleOutline Outline() {
  return SyntheticOutline({{"Exodus", false, {22, 25, 40}},
                           {"Leviticus", false, {17, 16}},
                           {"Psalms", false, {6, 12}},
                           {"Matthew", true, {25, 23, 17}}});
}

PlanPassage Whole(int book, int first, int last, const BibleOutline& outline) {
  return {{book, first, 1}, {book, last, VerseCount(outline, book, last)}};
}

TEST(PlanText, NamesPassagesAndReadings) {
  const BibleOutline outline = Outline();
  struct Case {
    Reading reading;
    const char* name;
  };
  const Case cases[] = {
      {{Whole(0, 1, 1, outline)}, "Exodus 1"},
      {{Whole(0, 1, 3, outline)}, "Exodus 1-3"},
      {{Whole(0, 3, 3, outline), Whole(1, 1, 2, outline)}, "Exodus 3, Leviticus 1-2"},
      {{Whole(2, 1, 1, outline), Whole(2, 2, 2, outline)}, "Psalms 1, 2"},
      {{{{3, 1, 18}, {3, 2, 12}}}, "Matthew 1:18-2:12"},
      {{{{3, 2, 5}, {3, 2, 9}}}, "Matthew 2:5-9"},
      {{{{3, 2, 5}, {3, 2, 5}}}, "Matthew 2:5"},
      {{Whole(2, 1, 1, outline), {{2, 2, 1}, {2, 2, 6}}, Whole(3, 1, 1, outline)}, "Psalms 1, Psalms 2:1-6, Matthew 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingName(outline, c.reading), c.name);
}

TEST(PlanText, DayReferencesInTheMorningAndEveningForm) {
  const BibleOutline outline = Outline();
  const PlanDay two{{{Whole(0, 3, 3, outline), Whole(1, 1, 1, outline)}, {Whole(3, 1, 1, outline)}}};
  EXPECT_EQ(DayReferences(outline, two), "Morning: Exodus 3, Leviticus 1 / Evening: Matthew 1");
  const PlanDay one{{{Whole(0, 1, 2, outline)}}};
  EXPECT_EQ(DayReferences(outline, one), "Exodus 1-2");
}

TEST(PlanText, PassagesTextNumbersTheVersesInline) {
  const BibleOutline outline = SyntheticOutline({{"Ruth", false, {2, 2}}, {"Jude", true, {3}}});
  const VerseTextOf textOf = [](const VersePlace& at) -> const std::string& {
    static std::string text;
    text = "t" + std::to_string(at.book) + "." + std::to_string(at.chapter) + "." + std::to_string(at.verse);
    return text;
  };
  const PlanDay day{{{Whole(0, 1, 2, outline)}, {{{1, 1, 2}, {1, 1, 3}}}}};
  EXPECT_EQ(DayPassagesText(outline, day, textOf),
            "[Ruth 1-2] 1:1 t0.1.1 2 t0.1.2 2:1 t0.2.1 2 t0.2.2 [Jude 1:2-3] 1:2 t1.1.2 3 t1.1.3");
}

TEST(PlanText, VerseBytesMatchTheWrittenText) {
  const BibleOutline outline = SyntheticOutline({{"Ruth", false, {12, 3}}});
  const std::string text = "Whither thou goest";
  const VerseTextOf textOf = [&](const VersePlace&) -> const std::string& { return text; };
  const PlanDay day{{{Whole(0, 1, 2, outline)}}};
  const std::string written = DayPassagesText(outline, day, textOf);
  uint64_t counted = 0;
  for (int c = 1; c <= 2; ++c) {
    for (int v = 1; v <= VerseCount(outline, 0, c); ++v) counted += VerseBytes({0, c, v}, text.size());
  }
  // Everything but the heading "[Ruth 1-2]" is counted.
  EXPECT_EQ(counted, written.size() - std::string("[Ruth 1-2]").size());
}

}  // namespace
