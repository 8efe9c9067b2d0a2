// SPDX-License-Identifier: GPL-2.0-or-later
// Cutting a run of readings (chapters or verses, in order) into a given
// number of days, each a run of whole units, as even in length as the units
// allow and each within a byte limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PartitionUnit {
  uint32_t words = 0;
  uint32_t bytes = 0;
  bool endsChapter = true;  // a day that ends after this unit ends at a chapter's end
};

// The first unit of each day, ascending, starting with 0, one day for each
// entry of dayCaps. The days minimise the sum of the squared differences
// between each day's words and the mean (a day that ends inside a chapter
// counts as if it were half a mean longer), so no day is far above the
// mean, with day k of at most dayCaps[k] bytes and at least one unit.
// Returns false and says why in `error` when the units cannot be cut so
// (fewer units than days, a unit above every limit, limits too tight).
bool PartitionUnits(const std::vector<PartitionUnit>& units, const std::vector<uint64_t>& dayCaps,
                    std::vector<size_t>& days, std::string& error);

// The words of each day of a partition.
std::vector<uint64_t> DayWords(const std::vector<PartitionUnit>& units, const std::vector<size_t>& days);
