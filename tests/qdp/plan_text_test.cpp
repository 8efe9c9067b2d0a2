// SPDX-License-Identifier: GPL-2.0-or-later
// The written form of plan days: references Tomus reads back, the morning
// and evening form the concordance links read, and the passages' text set
// out with layout codes.
#include "plan_text.h"

#include <gtest/gtest.h>

#include "synthetic_outline.h"

namespace {

// Compares the written form of hand-made days with exact strings, from a single reading's name up
// to a whole day's text with its control codes. Small outlines supply book names and verse counts,
// and the text and paragraph openings come from callbacks. The last test ties the byte count per
// verse to the text really written, so a change to the layout must be made in both.
BibleOutline Outline() {
  return SyntheticOutline({{"Exodus", false, {22, 25, 40}},
                           {"Leviticus", false, {17, 16}},
                           {"Psalms", false, {6, 12}},
                           {"Matthew", true, {25, 23, 17}}});
}

// Covers chapters first to last of one book; the closing verse comes from the outline, which is
// what makes the passage count as whole chapters.
PlanPassage Whole(int book, int first, int last, const BibleOutline& outline) {
  return {{book, first, 1}, {book, last, VerseCount(outline, book, last)}};
}

TEST(PlanText, NamesPassagesAndReadings) {
  const BibleOutline outline = Outline();
  struct Case {
    Reading reading;
    const char* name;
  };
  // Separate passages are not merged: Psalms 1 and 2 give "1, 2", while one passage over both
  // would give "1-2". The book name is left out only between whole-chapter passages of the same
  // book, so "Psalms 2:1-6" repeats it.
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
  // Two readings bring the Morning and Evening labels; a single reading is written without any.
  const PlanDay two{{{Whole(0, 3, 3, outline), Whole(1, 1, 1, outline)}, {Whole(3, 1, 1, outline)}}};
  EXPECT_EQ(DayReferences(outline, two), "Morning: Exodus 3, Leviticus 1 / Evening: Matthew 1");
  const PlanDay one{{{Whole(0, 1, 2, outline)}}};
  EXPECT_EQ(DayReferences(outline, one), "Exodus 1-2");
}

TEST(PlanText, PassagesTextSetsOutChaptersParagraphsAndNumbers) {
  const BibleOutline outline = SyntheticOutline(
      {{"Ruth", false, {2, 2}}, {"Jude", true, {3}}, {"Mark", true, {25, 23}}});
  // Each call overwrites the same static string, so a verse's text must be used before the next
  // one is asked for. The explicit return type keeps this a reference; without it the lambda would
  // return a copy.
  const VerseTextOf textOf = [](const VersePlace& at) -> const std::string& {
    static std::string text;
    text = "t" + std::to_string(at.book) + "." + std::to_string(at.chapter) + "." + std::to_string(at.verse);
    return text;
  };
  // The module begins paragraphs at Ruth 1:2 and at every chapter's first
  // verse, and at Jude 1:2, where the passage begins anyway.
  const OpensParagraphAt opens = [](const VersePlace& at) {
    return at.verse == 1 || (at.book == 0 && at.chapter == 1 && at.verse == 2) || (at.book == 1 && at.verse == 2);
  };
  const PlanDay day{{{Whole(0, 1, 2, outline)}, {{{1, 1, 2}, {1, 1, 3}}, {{2, 1, 24}, {2, 2, 1}}}}};
  // A paragraph code stands before Ruth 1:2 alone, as verses that follow a heading get none. Mark
  // 1:24-2:1 is split into a heading per chapter. The literals are broken after \x1F because a
  // following digit would be read as part of the escape.
  EXPECT_EQ(DayPassagesText(outline, day, textOf, opens),
            " \x1DRuth 1\x1E \x1F"
            "1 t0.1.1 \x1E\x1F"
            "2 t0.1.2"
            " \x1DRuth 2\x1E \x1F"
            "1 t0.2.1 \x1F"
            "2 t0.2.2"
            " \x1DJude 1:2-3\x1E \x1F"
            "2 t1.1.2 \x1F"
            "3 t1.1.3"
            " \x1DMark 1:24-25\x1E \x1F"
            "24 t2.1.24 \x1F"
            "25 t2.1.25"
            " \x1DMark 2:1\x1E \x1F"
            "1 t2.2.1");
}

TEST(PlanText, VerseBytesMatchTheWrittenText) {
  const BibleOutline outline = SyntheticOutline({{"Ruth", false, {12, 3}}});
  const std::string text = "Whither thou goest";
  const VerseTextOf textOf = [&](const VersePlace&) -> const std::string& { return text; };
  // Verses 4, 8 and 12 open paragraphs, and twelve verses give numbers of one and two digits, so
  // both variations in length enter the sum.
  const OpensParagraphAt opens = [](const VersePlace& at) { return at.verse % 4 == 0; };
  const PlanDay day{{{Whole(0, 1, 2, outline)}}};
  const std::string written = DayPassagesText(outline, day, textOf, opens);
  uint64_t counted = 0;
  for (int c = 1; c <= 2; ++c) {
    for (int v = 1; v <= VerseCount(outline, 0, c); ++v) {
      // The book name's length is passed because the sum has to cover the chapter headings too,
      // not just the verses.
      counted += VerseBytes({0, c, v}, std::string("Ruth").size(), text.size(), opens({0, c, v}));
    }
  }
  EXPECT_EQ(counted, written.size());
}

}  // namespace
