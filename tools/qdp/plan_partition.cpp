// SPDX-License-Identifier: GPL-2.0-or-later
// First the least possible longest day is found (a search over its length,
// each tried by filling the days greedily); then a dynamic programme over
// (days used, units covered) cuts the units with no day above it. The cost
// of a day is the square of its distance from the mean, so one long day
// costs more than several slightly long ones; an optimal cut, not a greedy
// one, which would push all the slack to the end. Days are looked for only
// among runs up to the longest day, which keeps the work near units x days
// x a few dozen. Units without words (a verse a module leaves empty, or a
// module whose verses hold only punctuation) do not lengthen a day, so a
// long run of them is taken in one step: every start among them gives the
// day the same words, and the best of them is found in a table of least
// costs. Short runs are scanned, which costs less than the table.
#include "plan_partition.h"

#include <algorithm>
#include <limits>

#include "format_message.h"

namespace {

constexpr double Unreachable = std::numeric_limits<double>::infinity();
// How far above the mean a day may go when no single unit forces more.
constexpr double LongestDayRoom = 1.2;
// Runs of units without words at least this long are taken in one step.
constexpr size_t LongWordlessRun = 16;

struct Sums {
  std::vector<uint64_t> words;  // words[i]: the words of units 0 .. i-1
  std::vector<uint64_t> bytes;
};

Sums PrefixSums(const std::vector<PartitionUnit>& units) {
  Sums sums{{0}, {0}};
  for (const PartitionUnit& unit : units) {
    sums.words.push_back(sums.words.back() + unit.words);
    sums.bytes.push_back(sums.bytes.back() + unit.bytes);
  }
  return sums;
}

// A unit that a day cannot hold even alone, or "" when each fits.
std::string OversizedUnit(const std::vector<PartitionUnit>& units, uint64_t byteCap) {
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i].bytes > byteCap) {
      return FormatMessage("unit %zu holds %u bytes, more than the %llu a day may hold", i + 1, units[i].bytes,
                           static_cast<unsigned long long>(byteCap));
    }
  }
  return {};
}

// Whether the units fit the days with no day above `longest` words (nor its
// byte limit): filling each day as far as it goes uses the fewest days.
bool FitsWithin(const std::vector<PartitionUnit>& units, const std::vector<uint64_t>& dayCaps, uint64_t longest) {
  size_t next = 0;
  for (size_t day = 0; day < dayCaps.size() && next < units.size(); ++day) {
    uint64_t words = 0, bytes = 0;
    const size_t first = next;
    while (next < units.size() && words + units[next].words <= longest && bytes + units[next].bytes <= dayCaps[day]) {
      words += units[next].words;
      bytes += units[next].bytes;
      ++next;
    }
    if (next == first) return false;
  }
  return next == units.size();
}

// The least length of the longest day, between the longest unit and all the words.
uint64_t LeastLongestDay(const std::vector<PartitionUnit>& units, const std::vector<uint64_t>& dayCaps,
                         uint64_t longestUnit, uint64_t total) {
  uint64_t low = longestUnit, high = total;
  while (low < high) {
    const uint64_t middle = low + (high - low) / 2;
    if (FitsWithin(units, dayCaps, middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The place of the least of costs[low .. high], the highest place of equal
// least ones (the one a scan from high down keeps), from a sparse table.
class LeastCosts {
 public:
  void Build(const std::vector<double>& costs) {
    costs_ = &costs;
    levels_.assign(1, std::vector<uint32_t>(costs.size()));
    for (size_t i = 0; i < costs.size(); ++i) levels_[0][i] = uint32_t(i);
    for (size_t width = 2; width <= costs.size(); width *= 2) {
      const std::vector<uint32_t>& below = levels_.back();
      std::vector<uint32_t> level(costs.size() - width + 1);
      for (size_t i = 0; i < level.size(); ++i) level[i] = Better(below[i], below[i + width / 2]);
      levels_.push_back(std::move(level));
    }
  }
  size_t Least(size_t low, size_t high) const {
    size_t level = 0;
    while ((size_t(2) << level) <= high - low + 1) ++level;
    return Better(levels_[level][low], levels_[level][high + 1 - (size_t(1) << level)]);
  }

 private:
  uint32_t Better(uint32_t lower, uint32_t higher) const {
    return (*costs_)[lower] < (*costs_)[higher] ? lower : higher;
  }
  const std::vector<double>* costs_ = nullptr;
  std::vector<std::vector<uint32_t>> levels_;  // levels_[p][i]: the least of 2^p places from i
};

// sameWords[i]: the lowest place with as many words before it as i (the
// units between hold none).
std::vector<size_t> SameWordsFrom(const Sums& sums) {
  std::vector<size_t> from(sums.words.size());
  for (size_t i = 0; i < from.size(); ++i) from[i] = i > 0 && sums.words[i] == sums.words[i - 1] ? from[i - 1] : i;
  return from;
}

// The lowest place i with the units i .. j-1 within cap bytes.
size_t FirstWithinBytes(const Sums& sums, size_t j, uint64_t cap) {
  if (sums.bytes[j] <= cap) return 0;
  return size_t(std::lower_bound(sums.bytes.begin(), sums.bytes.begin() + long(j), sums.bytes[j] - cap) -
                sums.bytes.begin());
}

// The dynamic programme, with no day above `longest` words.
bool CutWithin(const std::vector<PartitionUnit>& units, const Sums& sums, const std::vector<uint64_t>& dayCaps,
               double mean, uint64_t longest, std::vector<size_t>& days) {
  const size_t n = units.size(), dayCount = dayCaps.size();
  const double midChapterCost = mean * mean / 4;
  const std::vector<size_t> sameWords = SameWordsFrom(sums);
  bool longRuns = false;
  for (size_t i = 0; i < sameWords.size(); ++i) longRuns = longRuns || i - sameWords[i] >= LongWordlessRun;
  LeastCosts least;
  // best[j]: the least cost of cutting units 0 .. j-1 into the days so far;
  // start[k][j]: where the last of those days begins.
  std::vector<double> previous(n + 1, Unreachable), best(n + 1, Unreachable);
  std::vector<std::vector<uint32_t>> start(dayCount + 1, std::vector<uint32_t>(n + 1, 0));
  previous[0] = 0;
  for (size_t k = 1; k <= dayCount; ++k) {
    std::fill(best.begin(), best.end(), Unreachable);
    if (longRuns) least.Build(previous);
    // Day k ends after unit j - 1; the days after it need one unit each.
    for (size_t j = k; j + (dayCount - k) <= n; ++j) {
      const double endCost = units[j - 1].endsChapter ? 0 : midChapterCost;
      for (size_t i = j; i-- > k - 1;) {
        const uint64_t words = sums.words[j] - sums.words[i];
        if (sums.bytes[j] - sums.bytes[i] > dayCaps[k - 1] || (i + 1 < j && words > longest)) break;
        size_t from = i;
        if (i - sameWords[i] >= LongWordlessRun && (i + 1 < j || words <= longest)) {
          const size_t low = std::max({sameWords[i], k - 1, FirstWithinBytes(sums, j, dayCaps[k - 1])});
          from = least.Least(low, i);
          i = low;
        }
        if (previous[from] == Unreachable) continue;
        const double off = double(words) - mean;
        const double cost = previous[from] + off * off + endCost;
        if (cost < best[j]) {
          best[j] = cost;
          start[k][j] = uint32_t(from);
        }
      }
    }
    std::swap(previous, best);
  }
  if (previous[n] == Unreachable) return false;
  days.assign(dayCount, 0);
  for (size_t k = dayCount, j = n; k >= 1; --k) {
    days[k - 1] = start[k][j];
    j = start[k][j];
  }
  return true;
}

}  // namespace

bool PartitionUnits(const std::vector<PartitionUnit>& units, const std::vector<uint64_t>& dayCaps,
                    std::vector<size_t>& days, std::string& error) {
  const size_t n = units.size();
  const size_t dayCount = dayCaps.size();
  days.clear();
  if (dayCount == 0 || n < dayCount) {
    error = FormatMessage("%zu readings cannot fill %zu days", n, dayCount);
    return false;
  }
  error = OversizedUnit(units, *std::max_element(dayCaps.begin(), dayCaps.end()));
  if (!error.empty()) return false;
  const Sums sums = PrefixSums(units);
  uint64_t longestUnit = 0;
  for (const PartitionUnit& unit : units) longestUnit = std::max<uint64_t>(longestUnit, unit.words);
  const double mean = double(sums.words[n]) / double(dayCount);
  // A little room above the least longest day lets a day end at a chapter's
  // end; a limit per day that the greedy fill met but no cut into exactly
  // dayCount days can, is met by the wider room of three means.
  const uint64_t leastLongest = LeastLongestDay(units, dayCaps, longestUnit, sums.words[n]);
  for (const uint64_t longest :
       {std::max(leastLongest, uint64_t(mean * LongestDayRoom)), std::max(leastLongest, uint64_t(mean * 3))}) {
    if (CutWithin(units, sums, dayCaps, mean, longest, days)) return true;
  }
  error = FormatMessage("the readings cannot be cut into %zu days within the limit of a day's bytes", dayCount);
  return false;
}

std::vector<uint64_t> DayWords(const std::vector<PartitionUnit>& units, const std::vector<size_t>& days) {
  std::vector<uint64_t> words;
  for (size_t d = 0; d < days.size(); ++d) {
    const size_t end = d + 1 < days.size() ? days[d + 1] : units.size();
    uint64_t total = 0;
    for (size_t i = days[d]; i < end; ++i) total += units[i].words;
    words.push_back(total);
  }
  return words;
}
