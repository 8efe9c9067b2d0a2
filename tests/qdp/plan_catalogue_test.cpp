// SPDX-License-Identifier: GPL-2.0-or-later
// The plans computed from a made-up Bible: each reads what it promises,
// every verse once and in order, in 365 days within the byte limit; and
// the monthly Psalms and Proverbs table.
#include "plan_catalogue.h"

#include <gtest/gtest.h>

#include "plan_text.h"
#include "synthetic_outline.h"

namespace {

// Checks plans by turning them back into flat lists of verses. A plan is built from a synthetic
// outline through Make, its passages are unrolled by VersesOf, and Stream joins one reading of
// successive days into a single list. Comparing that list with the one VersesOfBooks builds
// straight from the outline shows a gap, a repeat or a wrong order in one step. The byte limit is
// checked day by day with DayBytes, and the monthly table by its written references.
constexpr uint64_t NoLimit = UINT64_MAX / 4;

// Both ends of a passage are included. After a chapter's last verse the walk goes on to verse 1 of
// the next chapter, so 1:2 to 2:1 with three verses in chapter 1 gives 1:2, 1:3, 2:1. A passage
// must stay within one book, because the walk steps to further chapters but not to another book.
std::vector<VersePlace> VersesOf(const BibleOutline& outline, const Reading& reading) {
  std::vector<VersePlace> verses;
  for (const PlanPassage& passage : reading) {
    for (VersePlace at = passage.first; at <= passage.last;) {
      verses.push_back(at);
      at = at.verse < VerseCount(outline, at.book, at.chapter) ? VersePlace{at.book, at.chapter, at.verse + 1}
                                                               : VersePlace{at.book, at.chapter + 1, 1};
    }
  }
  return verses;
}

// Every verse of the books, in the order given.
std::vector<VersePlace> VersesOfBooks(const BibleOutline& outline, const std::vector<int>& books) {
  std::vector<VersePlace> verses;
  for (int book : books) {
    for (int c = 1; c <= ChapterCount(outline, book); ++c) {
      for (int v = 1; v <= VerseCount(outline, book, c); ++v) verses.push_back({book, c, v});
    }
  }
  return verses;
}

// The result is in outline order, and tests use it as the expected reading order. The last flag
// matters just for the testament that holds Psalms.
std::vector<int> Books(const BibleOutline& outline, bool newTestament, bool withPsalms) {
  std::vector<int> books;
  for (int b = 0; b < int(outline.books.size()); ++b) {
    if (outline.books[size_t(b)].newTestament == newTestament && (withPsalms || b != outline.psalms)) {
      books.push_back(b);
    }
  }
  return books;
}

// The verses that part `part` of each day reads, day after day; a part is
// a reading (morning, evening), or, for `bookOf`, the passages in those books.
std::vector<VersePlace> Stream(const BibleOutline& outline, const std::vector<PlanDay>& days, size_t reading,
                               const std::vector<int>& books) {
  std::vector<VersePlace> verses;
  for (const PlanDay& day : days) {
    for (const VersePlace& at : VersesOf(outline, day.readings.at(reading))) {
      // Filtering keeps the order of reading, so runs that are mixed within one reading can each
      // be checked as if they stood alone.
      if (std::find(books.begin(), books.end(), at.book) != books.end()) verses.push_back(at);
    }
  }
  return verses;
}

std::vector<int> AllBooks(const BibleOutline& outline) {
  std::vector<int> books(outline.books.size());
  for (size_t b = 0; b < books.size(); ++b) books[b] = int(b);
  return books;
}

// The name must be in the catalogue, since the lookup result is dereferenced unchecked. A refusal
// is recorded as a failure but does not stop the test, so callers check the number of days before
// they index into them.
std::vector<PlanDay> Make(const char* name, const BibleOutline& outline, uint64_t cap = NoLimit) {
  std::vector<PlanDay> days;
  std::string error;
  EXPECT_TRUE(MakePlanDays(*FindPlan(name), outline, cap, days, error)) << name << ": " << error;
  return days;
}

// Sums all readings of the day, so a morning and an evening share one limit. Chapters and verses
// count from 1 in a place but from 0 in the outline's vectors.
uint64_t DayBytes(const BibleOutline& outline, const PlanDay& day) {
  uint64_t bytes = 0;
  for (const Reading& reading : day.readings) {
    for (const VersePlace& at : VersesOf(outline, reading)) {
      bytes += outline.books[size_t(at.book)].chapters[size_t(at.chapter - 1)][size_t(at.verse - 1)].bytes;
    }
  }
  return bytes;
}

TEST(PlanCatalogue, ListsThePlansByNameWithTheirDays) {
  for (const char* name : {"year", "year-two", "nt"}) {
    ASSERT_NE(FindPlan(name), nullptr) << name;
    EXPECT_EQ(FindPlan(name)->kind, PlanKind::Plan);
    EXPECT_EQ(FindPlan(name)->days, 365u);
  }
  ASSERT_NE(FindPlan("psalms-proverbs"), nullptr);
  EXPECT_EQ(FindPlan("psalms-proverbs")->kind, PlanKind::Calendar);
  EXPECT_EQ(FindPlan("psalms-proverbs")->days, 366u);
  // Names match by exact case, and an unknown or empty name gives a null pointer.
  EXPECT_EQ(FindPlan("Year"), nullptr);
  EXPECT_EQ(FindPlan(""), nullptr);
}

TEST(PlanCatalogue, YearReadsEveryChapterOnceInOrderWholeChapters) {
  const BibleOutline outline = CanonLikeOutline();
  const std::vector<PlanDay> days = Make("year", outline);
  ASSERT_EQ(days.size(), 365u);
  EXPECT_EQ(Stream(outline, days, 0, AllBooks(outline)), VersesOfBooks(outline, AllBooks(outline)));
  for (const PlanDay& day : days) {
    ASSERT_EQ(day.readings.size(), 1u);
    for (const PlanPassage& passage : day.readings[0]) {
      // Starting at verse 1 and ending at a chapter's last verse means that no day cuts a chapter;
      // the stream comparison above could not show this.
      EXPECT_EQ(passage.first.verse, 1);
      EXPECT_EQ(passage.last.verse, VerseCount(outline, passage.last.book, passage.last.chapter));
    }
  }
}

TEST(PlanCatalogue, YearTwoReadsTheOldTestamentInTheMorningsAndTheRestInTheEvenings) {
  const BibleOutline outline = CanonLikeOutline();
  const std::vector<PlanDay> days = Make("year-two", outline);
  ASSERT_EQ(days.size(), 365u);
  const std::vector<int> mornings = Books(outline, false, false);
  std::vector<int> evenings = Books(outline, true, true);
  // Psalms is appended last because the evenings read it after the whole New Testament; the order
  // of this vector is the order expected.
  evenings.push_back(outline.psalms);
  // Must come before the streams: asking for reading 1 of a day that has just one would throw.
  for (const PlanDay& day : days) ASSERT_EQ(day.readings.size(), 2u);
  EXPECT_EQ(Stream(outline, days, 0, AllBooks(outline)), VersesOfBooks(outline, mornings));
  EXPECT_EQ(Stream(outline, days, 1, AllBooks(outline)), VersesOfBooks(outline, evenings));
  EXPECT_EQ(DayReferences(outline, days[0]).substr(0, 9), "Morning: ");
  EXPECT_NE(DayReferences(outline, days[0]).find(" / Evening: New1 1"), std::string::npos);
}

TEST(PlanCatalogue, NewTestamentPlanReadsThreeRunsSideBySide) {
  const BibleOutline outline = CanonLikeOutline();
  const std::vector<PlanDay> days = Make("nt", outline);
  ASSERT_EQ(days.size(), 365u);
  const std::vector<int> testament = Books(outline, true, true);
  // The three runs share reading 0, so each is picked out by its books and must be complete and in
  // order by itself.
  EXPECT_EQ(Stream(outline, days, 0, testament), VersesOfBooks(outline, testament));
  EXPECT_EQ(Stream(outline, days, 0, {outline.psalms}), VersesOfBooks(outline, {outline.psalms}));
  EXPECT_EQ(Stream(outline, days, 0, {outline.proverbs}), VersesOfBooks(outline, {outline.proverbs}));
  // Every day reads a part of each.
  for (size_t d = 0; d < days.size(); ++d) {
    // The streams would still match if a run finished early, so each day is also searched for a
    // verse of Psalms and one of Proverbs.
    const std::vector<VersePlace> verses = VersesOf(outline, days[d].readings[0]);
    for (int book : {outline.psalms, outline.proverbs}) {
      EXPECT_TRUE(std::any_of(verses.begin(), verses.end(), [&](auto& at) { return at.book == book; })) << d;
    }
  }
}

TEST(PlanCatalogue, EveryPlanKeepsTheDaysByteLimit) {
  const BibleOutline outline = CanonLikeOutline();
  // Below the largest day the balance alone gives, so the limit changes the cut.
  for (const char* name : {"year", "year-two", "nt"}) {
    const std::vector<PlanDay> free = Make(name, outline);
    uint64_t largest = 0;
    for (const PlanDay& day : free) largest = std::max(largest, DayBytes(outline, day));
    // One byte less is the loosest limit that the free cut breaks: if its largest day holds 9000
    // bytes, the cap is 8999 and that day has to change.
    const uint64_t cap = largest - 1;
    const std::vector<PlanDay> capped = Make(name, outline, cap);
    ASSERT_EQ(capped.size(), 365u) << name;
    for (size_t d = 0; d < capped.size(); ++d) EXPECT_LE(DayBytes(outline, capped[d]), cap) << name << " day " << d;
  }
}

TEST(PlanCatalogue, PlansNeedingPsalmsRefuseABibleWithout) {
  // With 800 chapters there is enough for 365 days, so a refusal comes from the absent Psalms and
  // not from a shortage of units. The year plan, which needs no Psalms, must still succeed on the
  // same outline.
  const BibleOutline outline = SyntheticOutline(
      {{"Old", false, VaryingChapters(400, 1)}, {"New", true, VaryingChapters(400, 2)}});
  for (const char* name : {"year-two", "nt", "psalms-proverbs"}) {
    std::vector<PlanDay> days;
    std::string error;
    EXPECT_FALSE(MakePlanDays(*FindPlan(name), outline, NoLimit, days, error)) << name;
    EXPECT_NE(error.find("Psalms"), std::string::npos) << error;
  }
  EXPECT_EQ(Make("year", outline).size(), 365u);
}

TEST(PsalmsAndProverbs, DaysOfTheMonth) {
  const BibleOutline outline = CanonLikeOutline();
  struct Case {
    int day;
    const char* references;
  };
  // Day d reads Psalm d and every thirtieth after it up to 150, then Proverbs d: day 28 gives 28,
  // 58, 88, 118, 148. Psalm 119 would fall on day 29 and is split at verse 88 of its 176.
  const Case cases[] = {
      {1, "Psalms 1, 31, 61, 91, 121, Proverbs 1"},
      {28, "Psalms 28, 58, 88, 118, 148, Proverbs 28"},
      // Psalm 119 halved: its first half on the 29th in its place...
      {29, "Psalms 29, 59, 89, Psalms 119:1-88, Psalms 149, Proverbs 29"},
      // ... its second half on the 30th, after Psalm 90.
      {30, "Psalms 30, 60, 90, Psalms 119:89-176, Psalms 120, 150, Proverbs 30"},
      // There is no Psalm 151: the 31st reads four.
      {31, "Psalms 31, 61, 91, 121, Proverbs 31"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadingName(outline, PsalmsAndProverbsOfDay(outline, c.day)), c.references) << "day " << c.day;
  }
}

TEST(PsalmsAndProverbs, CalendarReadsEachDateByItsDayOfTheMonth) {
  const BibleOutline outline = CanonLikeOutline();
  const std::vector<PlanDay> days = Make("psalms-proverbs", outline);
  // February 29 takes the extra slot at the end, so March 1 is slot 60 in every year and no later
  // date shifts.
  ASSERT_EQ(days.size(), 366u);
  // Day slots: 1 Jan 1, 31 Jan 31, 32 Feb 1, 59 Feb 28, 60 Mar 1, 356 Dec 22,
  // 365 Dec 31, 366 Feb 29.
  const std::pair<size_t, int> slots[] = {{1, 1},  {31, 31},  {32, 1},   {59, 28},
                                          {60, 1}, {356, 22}, {365, 31}, {366, 29}};
  for (const auto& [slot, dayOfMonth] : slots) {
    // Slots count from 1, the vector from 0.
    ASSERT_EQ(days[slot - 1].readings.size(), 1u);
    EXPECT_EQ(days[slot - 1].readings[0], PsalmsAndProverbsOfDay(outline, dayOfMonth)) << "slot " << slot;
  }
}

}  // namespace
