// SPDX-License-Identifier: GPL-2.0-or-later
// The catalogue, and each plan's days as runs of the outline's chapters or
// verses, cut by PartitionUnits.
#include "plan_catalogue.h"

#include <algorithm>

#include "day_names.h"
#include "format_message.h"
#include "plan_partition.h"
#include "plan_text.h"

namespace {

constexpr size_t PlanDays = 365;

const std::vector<PlanInfo> Catalogue = {
    {"year", PlanKind::Plan, 365, true},
    {"year-two", PlanKind::Plan, 365, true},
    {"nt", PlanKind::Plan, 365, false},
    {"psalms-proverbs", PlanKind::Calendar, 366, false},
};

// A unit of a plan's run and the verses it covers.
struct StreamUnit {
  PartitionUnit size;
  VersePlace first;
  VersePlace last;
};

uint64_t Sum(const std::vector<VerseSize>& verses, uint32_t VerseSize::*field) {
  uint64_t total = 0;
  for (const VerseSize& verse : verses) total += verse.*field;
  return total;
}

// Whole chapters of the books, in the order given.
std::vector<StreamUnit> ChapterUnits(const BibleOutline& outline, const std::vector<int>& books) {
  std::vector<StreamUnit> units;
  for (int book : books) {
    for (int chapter = 1; chapter <= ChapterCount(outline, book); ++chapter) {
      const auto& verses = outline.books[size_t(book)].chapters[size_t(chapter - 1)];
      if (verses.empty()) continue;
      units.push_back({{uint32_t(Sum(verses, &VerseSize::words)), uint32_t(Sum(verses, &VerseSize::bytes)), true},
                       {book, chapter, 1},
                       {book, chapter, int(verses.size())}});
    }
  }
  return units;
}

// Single verses of the books, in the order given.
std::vector<StreamUnit> VerseUnits(const BibleOutline& outline, const std::vector<int>& books) {
  std::vector<StreamUnit> units;
  for (int book : books) {
    for (int chapter = 1; chapter <= ChapterCount(outline, book); ++chapter) {
      const auto& verses = outline.books[size_t(book)].chapters[size_t(chapter - 1)];
      for (size_t v = 0; v < verses.size(); ++v) {
        const VersePlace place{book, chapter, int(v + 1)};
        units.push_back({{verses[v].words, verses[v].bytes, v + 1 == verses.size()}, place, place});
      }
    }
  }
  return units;
}

// Whether `next` is the verse right after `last` in the same book.
bool Follows(const BibleOutline& outline, const VersePlace& last, const VersePlace& next) {
  if (last.book != next.book) return false;
  if (last.chapter == next.chapter) return next.verse == last.verse + 1;
  return next.chapter == last.chapter + 1 && next.verse == 1 &&
         last.verse == VerseCount(outline, last.book, last.chapter);
}

// The passages of units [begin, end): runs of verses that follow each other.
Reading ReadingOf(const BibleOutline& outline, const std::vector<StreamUnit>& units, size_t begin, size_t end) {
  Reading reading;
  for (size_t i = begin; i < end; ++i) {
    if (!reading.empty() && Follows(outline, reading.back().last, units[i].first)) {
      reading.back().last = units[i].last;
    } else {
      reading.push_back({units[i].first, units[i].last});
    }
  }
  return reading;
}

uint64_t ReadingBytes(const BibleOutline& outline, const Reading& reading) {
  uint64_t total = 0;
  for (const PlanPassage& passage : reading) {
    for (VersePlace at = passage.first; at <= passage.last;) {
      total += outline.books[size_t(at.book)].chapters[size_t(at.chapter - 1)][size_t(at.verse - 1)].bytes;
      if (at.verse < VerseCount(outline, at.book, at.chapter)) {
        ++at.verse;
      } else {
        at = {at.book, at.chapter + 1, 1};
      }
    }
  }
  return total;
}

// The units cut into one reading for each day, day d within dayCaps[d] bytes.
bool CutIntoReadings(const BibleOutline& outline, const std::vector<StreamUnit>& units,
                     const std::vector<uint64_t>& dayCaps, std::vector<Reading>& readings, std::string& error) {
  const uint64_t largestCap = *std::max_element(dayCaps.begin(), dayCaps.end());
  std::vector<PartitionUnit> sizes;
  for (const StreamUnit& unit : units) {
    if (unit.size.bytes > largestCap) {
      error = FormatMessage("%s alone holds %u bytes of text, more than a day may hold (%llu)",
                            PassageName(outline, {unit.first, unit.last}).c_str(), unit.size.bytes,
                            static_cast<unsigned long long>(largestCap));
      return false;
    }
    sizes.push_back(unit.size);
  }
  std::vector<size_t> starts;
  if (!PartitionUnits(sizes, dayCaps, starts, error)) return false;
  readings.clear();
  for (size_t d = 0; d < starts.size(); ++d) {
    readings.push_back(ReadingOf(outline, units, starts[d], d + 1 < starts.size() ? starts[d + 1] : units.size()));
  }
  return true;
}

std::vector<uint64_t> SameCaps(uint64_t byteCap) { return std::vector<uint64_t>(PlanDays, byteCap); }

// What is left of each day's limit after the readings already chosen for it.
std::vector<uint64_t> CapsLeft(const BibleOutline& outline, uint64_t byteCap,
                               const std::vector<std::vector<Reading>>& taken) {
  std::vector<uint64_t> caps = SameCaps(byteCap);
  for (const auto& list : taken) {
    for (size_t d = 0; d < caps.size(); ++d) caps[d] -= std::min(caps[d], ReadingBytes(outline, list[d]));
  }
  return caps;
}

uint64_t SmallestUnitBytes(const std::vector<StreamUnit>& units) {
  uint64_t smallest = UINT64_MAX;
  for (const StreamUnit& unit : units) smallest = std::min<uint64_t>(smallest, unit.size.bytes);
  return units.empty() ? 0 : smallest;
}

std::vector<int> BooksWhere(const BibleOutline& outline, bool (*keep)(const BibleOutline&, int)) {
  std::vector<int> books;
  for (int b = 0; b < int(outline.books.size()); ++b) {
    if (keep(outline, b)) books.push_back(b);
  }
  return books;
}

bool IsOldTestamentButPsalms(const BibleOutline& outline, int book) {
  return !outline.books[size_t(book)].newTestament && book != outline.psalms;
}
bool IsNewTestament(const BibleOutline& outline, int book) { return outline.books[size_t(book)].newTestament; }
bool IsAnyBook(const BibleOutline&, int) { return true; }

// Day d holds the d-th reading of each list, in the order of the lists,
// as one reading (joined) or as separate readings.
std::vector<PlanDay> Days(const std::vector<std::vector<Reading>>& lists, bool joined) {
  std::vector<PlanDay> days(lists.front().size());
  for (size_t d = 0; d < days.size(); ++d) {
    for (const auto& list : lists) {
      if (!joined || days[d].readings.empty()) days[d].readings.emplace_back();
      days[d].readings.back().insert(days[d].readings.back().end(), list[d].begin(), list[d].end());
    }
  }
  return days;
}

bool MakeYear(const BibleOutline& outline, uint64_t byteCap, std::vector<PlanDay>& days, std::string& error) {
  std::vector<Reading> readings;
  if (!CutIntoReadings(outline, ChapterUnits(outline, BooksWhere(outline, IsAnyBook)), SameCaps(byteCap), readings,
                       error)) {
    return false;
  }
  days = Days({readings}, true);
  return true;
}

// Evenings first, leaving room for the shortest morning chapter; each
// morning then gets what its evening leaves of the day's limit, so that a
// long evening (a module that appends notes to its last verse) takes a
// short morning.
bool MakeYearTwo(const BibleOutline& outline, uint64_t byteCap, std::vector<PlanDay>& days, std::string& error) {
  std::vector<int> eveningBooks = BooksWhere(outline, IsNewTestament);
  eveningBooks.push_back(outline.psalms);
  const std::vector<StreamUnit> morningUnits = ChapterUnits(outline, BooksWhere(outline, IsOldTestamentButPsalms));
  const uint64_t morningRoom = std::min(byteCap, SmallestUnitBytes(morningUnits));
  std::vector<Reading> mornings, evenings;
  if (!CutIntoReadings(outline, ChapterUnits(outline, eveningBooks), SameCaps(byteCap - morningRoom), evenings,
                       error) ||
      !CutIntoReadings(outline, morningUnits, CapsLeft(outline, byteCap, {evenings}), mornings, error)) {
    return false;
  }
  days = Days({mornings, evenings}, false);
  return true;
}

// Three runs side by side, cut verse by verse (there are fewer chapters than
// days in each), preferring to end a day's part at a chapter's end: the
// short Psalms and Proverbs parts first, the New Testament in what they leave.
bool MakeNewTestament(const BibleOutline& outline, uint64_t byteCap, std::vector<PlanDay>& days, std::string& error) {
  std::vector<Reading> testament, psalms, proverbs;
  if (!CutIntoReadings(outline, VerseUnits(outline, {outline.psalms}), SameCaps(byteCap / 4), psalms, error) ||
      !CutIntoReadings(outline, VerseUnits(outline, {outline.proverbs}), SameCaps(byteCap / 4), proverbs, error) ||
      !CutIntoReadings(outline, VerseUnits(outline, BooksWhere(outline, IsNewTestament)),
                       CapsLeft(outline, byteCap, {psalms, proverbs}), testament, error)) {
    return false;
  }
  days = Days({testament, psalms, proverbs}, true);
  return true;
}

bool MakePsalmsAndProverbs(const BibleOutline& outline, std::vector<PlanDay>& days) {
  days.clear();
  for (size_t day = FirstDay; day <= LastDay; ++day) {
    days.push_back({{PsalmsAndProverbsOfDay(outline, int(DayOfMonthOfDay(day)))}});
  }
  return true;
}

PlanPassage WholeChapter(const BibleOutline& outline, int book, int chapter) {
  return {{book, chapter, 1}, {book, chapter, VerseCount(outline, book, chapter)}};
}

}  // namespace

const std::vector<PlanInfo>& PlanCatalogue() { return Catalogue; }

const PlanInfo* FindPlan(const std::string& name) {
  for (const PlanInfo& plan : Catalogue) {
    if (name == plan.name) return &plan;
  }
  return nullptr;
}

Reading PsalmsAndProverbsOfDay(const BibleOutline& outline, int dayOfMonth) {
  // Psalm 119 is as long as a whole day's other psalms: its first half is
  // read on the 29th in its place, its second half on the 30th after Psalm 90.
  constexpr int LongPsalm = 119;
  const int psalms = ChapterCount(outline, outline.psalms);
  const int longVerses = psalms >= LongPsalm ? VerseCount(outline, outline.psalms, LongPsalm) : 0;
  const bool halved = longVerses >= 2;
  Reading reading;
  for (int psalm = dayOfMonth; psalm <= psalms && psalm <= dayOfMonth + 120; psalm += 30) {
    if (halved && psalm == LongPsalm) {
      reading.push_back({{outline.psalms, psalm, 1}, {outline.psalms, psalm, longVerses / 2}});
    } else {
      reading.push_back(WholeChapter(outline, outline.psalms, psalm));
    }
    if (halved && psalm == LongPsalm - 29) {
      reading.push_back({{outline.psalms, LongPsalm, longVerses / 2 + 1}, {outline.psalms, LongPsalm, longVerses}});
    }
  }
  if (dayOfMonth <= ChapterCount(outline, outline.proverbs)) {
    reading.push_back(WholeChapter(outline, outline.proverbs, dayOfMonth));
  }
  return reading;
}

bool MakePlanDays(const PlanInfo& plan, const BibleOutline& outline, uint64_t byteCap, std::vector<PlanDay>& days,
                  std::string& error) {
  const std::string name = plan.name;
  if ((name != "year") && (outline.psalms < 0 || outline.proverbs < 0)) {
    error = "the module has no book of Psalms or of Proverbs";
    return false;
  }
  if (name == "year") return MakeYear(outline, byteCap, days, error);
  if (name == "year-two") return MakeYearTwo(outline, byteCap, days, error);
  if (name == "nt") return MakeNewTestament(outline, byteCap, days, error);
  return MakePsalmsAndProverbs(outline, days);
}
