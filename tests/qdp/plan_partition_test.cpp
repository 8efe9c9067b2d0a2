// SPDX-License-Identifier: GPL-2.0-or-later
// The cut of a run of units into days: every unit once and in order, days
// near the mean, the byte limit kept, and the failures named.
#include "plan_partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

namespace {

std::vector<PartitionUnit> Units(const std::vector<uint32_t>& words, uint32_t bytesPerWord = 6) {
  std::vector<PartitionUnit> units;
  for (uint32_t w : words) units.push_back({w, w * bytesPerWord, true});
  return units;
}

// Units of uneven length, a few far longer than the rest.
std::vector<uint32_t> UnevenWords(size_t count) {
  std::vector<uint32_t> words;
  for (size_t i = 0; i < count; ++i) words.push_back(uint32_t(200 + (i * 7919) % 1800 + (i % 97 == 0 ? 2500 : 0)));
  return words;
}

void ExpectValidCut(const std::vector<size_t>& days, size_t dayCount, size_t unitCount) {
  ASSERT_EQ(days.size(), dayCount);
  EXPECT_EQ(days.front(), 0u);
  for (size_t d = 1; d < days.size(); ++d) EXPECT_LT(days[d - 1], days[d]) << "day " << d;
  EXPECT_LT(days.back(), unitCount);
}

TEST(PlanPartition, CoversEveryUnitOnceInOrderAndStaysNearTheMean) {
  const std::vector<PartitionUnit> units = Units(UnevenWords(1189));
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, std::vector<uint64_t>(365, UINT64_MAX), days, error)) << error;
  ExpectValidCut(days, 365, units.size());
  const std::vector<uint64_t> words = DayWords(units, days);
  const uint64_t total = std::accumulate(words.begin(), words.end(), uint64_t(0));
  uint64_t all = 0;
  for (const PartitionUnit& unit : units) all += unit.words;
  EXPECT_EQ(total, all);
  const double mean = double(total) / 365;
  const uint64_t largestUnit = std::max_element(units.begin(), units.end(), [](auto& a, auto& b) {
                                 return a.words < b.words;
                               })->words;
  // No day is far above the mean unless a single unit is.
  for (size_t d = 0; d < words.size(); ++d) {
    EXPECT_LE(double(words[d]), std::max(1.35 * mean, double(largestUnit))) << "day " << d;
  }
}

TEST(PlanPartition, BeatsAGreedyCutOnTheLargestDay) {
  // Equal units that do not divide evenly: a greedy cut at the mean leaves
  // the remainder to the last day; the optimal cut spreads it.
  const std::vector<PartitionUnit> units = Units(std::vector<uint32_t>(10, 100));
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, std::vector<uint64_t>(4, UINT64_MAX), days, error)) << error;
  const std::vector<uint64_t> words = DayWords(units, days);
  EXPECT_EQ(*std::max_element(words.begin(), words.end()), 300u);
  EXPECT_EQ(*std::min_element(words.begin(), words.end()), 200u);
}

TEST(PlanPartition, KeepsEachDaysByteLimit) {
  const std::vector<PartitionUnit> units = Units(UnevenWords(400));
  // A limit a little above the largest unit: tighter than the balance would choose.
  uint64_t largest = 0;
  for (const PartitionUnit& unit : units) largest = std::max<uint64_t>(largest, unit.bytes);
  std::vector<uint64_t> caps(200, largest + 500);
  caps[10] = largest;  // one day tighter than the others
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, caps, days, error)) << error;
  ExpectValidCut(days, caps.size(), units.size());
  for (size_t d = 0; d < days.size(); ++d) {
    const size_t end = d + 1 < days.size() ? days[d + 1] : units.size();
    uint64_t bytes = 0;
    for (size_t i = days[d]; i < end; ++i) bytes += units[i].bytes;
    EXPECT_LE(bytes, caps[d]) << "day " << d;
  }
}

TEST(PlanPartition, ALongUnitIsADayAlone) {
  // One long unit among short ones: the longest day is that unit alone, and
  // no other day reaches it.
  std::vector<uint32_t> words(40, 10);
  words[20] = 200;
  const std::vector<PartitionUnit> units = Units(words);
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, std::vector<uint64_t>(5, UINT64_MAX), days, error)) << error;
  const std::vector<uint64_t> dayWords = DayWords(units, days);
  EXPECT_EQ(*std::max_element(dayWords.begin(), dayWords.end()), 200u);
  EXPECT_EQ(std::count(dayWords.begin(), dayWords.end(), 200u), 1);
}

TEST(PlanPartition, PrefersToEndADayAtAChaptersEnd) {
  // Two chapters of five equal verses in two days: the cut falls between them.
  std::vector<PartitionUnit> units = Units(std::vector<uint32_t>(10, 50));
  for (size_t i = 0; i < units.size(); ++i) units[i].endsChapter = i == 4 || i == 9;
  units[3].words = 80;  // the first chapter a little longer: an even cut would fall inside it
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, {UINT64_MAX, UINT64_MAX}, days, error)) << error;
  EXPECT_EQ(days, (std::vector<size_t>{0, 5}));
}

// The cost the cut minimises: the squared distance of each day's words from
// the mean, and a quarter of the mean squared for each day that ends inside
// a chapter.
double CutCost(const std::vector<PartitionUnit>& units, const std::vector<size_t>& days) {
  double total = 0;
  for (const PartitionUnit& unit : units) total += unit.words;
  const double mean = total / double(days.size());
  double cost = 0;
  for (const uint64_t words : DayWords(units, days)) cost += (double(words) - mean) * (double(words) - mean);
  for (size_t d = 0; d < days.size(); ++d) {
    const size_t last = d + 1 < days.size() ? days[d + 1] - 1 : units.size() - 1;
    if (!units[last].endsChapter) cost += mean * mean / 4;
  }
  return cost;
}

// Every cut of the units into the days within the caps and with no day above
// `longest` words, one at a time.
void EachCut(const std::vector<PartitionUnit>& units, const std::vector<uint64_t>& caps, uint64_t longest,
             std::vector<size_t>& days, const std::function<void(const std::vector<size_t>&)>& visit) {
  const size_t day = days.size();
  const size_t first = day == 0 ? 0 : days.back();
  if (day == caps.size()) return;
  const bool last = day + 1 == caps.size();
  uint64_t words = 0, bytes = 0;
  for (size_t end = first + 1; end + (caps.size() - day - 1) <= units.size(); ++end) {
    words += units[end - 1].words;
    bytes += units[end - 1].bytes;
    if (words > longest || bytes > caps[day]) return;
    if (last && end != units.size()) continue;
    days.push_back(end);
    if (last) {
      std::vector<size_t> starts = {0};
      starts.insert(starts.end(), days.begin(), days.end() - 1);
      visit(starts);
    } else {
      EachCut(units, caps, longest, days, visit);
    }
    days.pop_back();
  }
}

TEST(PlanPartition, RunsOfUnitsWithoutWordsAreCutAtTheLeastCost) {
  // Verses a module leaves empty, or that hold only punctuation, have no
  // words: the cut must still be the cheapest of those whose longest day is
  // no longer than its own (every one of them is looked at here).
  // Runs of them long and short, between verses of a few lengths.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::vector<PartitionUnit> units;
    while (units.size() < 36) {
      const uint32_t words = std::array<uint32_t, 5>{0, 0, 5, 17, 40}[random() % 5];
      const size_t run = words == 0 && random() % 2 ? 16 + random() % 10 : 1;
      for (size_t i = 0; i < run; ++i) units.push_back({words, words * 6 + 3, random() % 3 != 0});
    }
    const std::vector<uint64_t> caps(4, round % 2 ? 280 : UINT64_MAX);
    std::vector<size_t> days;
    std::string error;
    if (!PartitionUnits(units, caps, days, error)) continue;
    ExpectValidCut(days, caps.size(), units.size());
    for (size_t d = 0; d < days.size(); ++d) {
      uint64_t bytes = 0;
      for (size_t i = days[d]; i < (d + 1 < days.size() ? days[d + 1] : units.size()); ++i) bytes += units[i].bytes;
      EXPECT_LE(bytes, caps[d]) << "round " << round << ", day " << d;
    }
    const std::vector<uint64_t> words = DayWords(units, days);
    double cheapest = INFINITY;
    std::vector<size_t> ends;
    EachCut(units, caps, *std::max_element(words.begin(), words.end()), ends,
            [&](const std::vector<size_t>& cut) { cheapest = std::min(cheapest, CutCost(units, cut)); });
    EXPECT_NEAR(CutCost(units, days), cheapest, 1e-6) << "round " << round;
  }
}

TEST(PlanPartition, ThousandsOfUnitsWithoutWordsAreCutInOneStepEach) {
  // A module whose verses hold only punctuation: every cut costs the same,
  // and the cut is found without trying every run of units for every day.
  std::vector<PartitionUnit> units(8000, PartitionUnit{0, 4, true});
  std::vector<size_t> days;
  std::string error;
  ASSERT_TRUE(PartitionUnits(units, std::vector<uint64_t>(365, UINT64_MAX), days, error)) << error;
  ExpectValidCut(days, 365, units.size());
}

TEST(PlanPartition, RefusesWhatCannotBeCut) {
  struct Case {
    const char* what;
    std::vector<PartitionUnit> units;
    std::vector<uint64_t> caps;
    const char* message;
  };
  const Case cases[] = {
      {"fewer units than days", Units({10, 10}), {100, 100, 100}, "2 readings cannot fill 3 days"},
      {"no days", Units({10}), {}, "cannot fill 0 days"},
      {"a unit above every limit", Units({10, 1000, 10}), {600, 600}, "unit 2 holds 6000 bytes"},
      {"limits too tight together", Units({90, 90, 90}), {600, 600}, "cannot be cut into 2 days"},
  };
  for (const Case& c : cases) {
    std::vector<size_t> days = {7};
    std::string error;
    EXPECT_FALSE(PartitionUnits(c.units, c.caps, days, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(days.empty()) << c.what;
  }
}

}  // namespace
