// SPDX-License-Identifier: GPL-2.0-or-later
// The cut of a plan's units into 365 days, the size of the `nt` plan's New
// Testament run (7,957 verses of the King James Version): verses of uneven
// length, the same with one in five holding no words (verses a translation
// leaves empty), and all without words (a module of punctuation alone).
// Goal: each under 1 s; runs without words cost no more than worded ones.
//
//   build/bench/plan_partition_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plan_partition.h"

namespace {

constexpr size_t Verses = 7957;
constexpr size_t Days = 365;

// Lengths of 3 to 60 words, spread as a Bible's verses are; every
// `wordlessEvery`-th verse (none when 0) holds no words.
std::vector<PartitionUnit> Units(size_t wordlessEvery, bool allWordless) {
  std::vector<PartitionUnit> units;
  for (size_t i = 0; i < Verses; ++i) {
    uint32_t words = allWordless || (wordlessEvery && i % wordlessEvery == 0) ? 0 : uint32_t(3 + (i * 7919) % 58);
    units.push_back({words, words * 6 + 4, (i + 1) % 25 == 0});
  }
  return units;
}

void Cut(benchmark::State& state, size_t wordlessEvery, bool allWordless) {
  const std::vector<PartitionUnit> units = Units(wordlessEvery, allWordless);
  const std::vector<uint64_t> caps(Days, UINT64_MAX);
  for (auto _ : state) {
    std::vector<size_t> days;
    std::string error;
    if (!PartitionUnits(units, caps, days, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(days.data());
  }
}

BENCHMARK_CAPTURE(Cut, uneven_verses, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cut, one_in_five_without_words, 5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cut, all_without_words, 0, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
