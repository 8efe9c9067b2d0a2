// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's word search over the whole King James text, in the process: the
// index is loaded once (built and cached first if need be), then a common
// word, a rare word and a three-word phrase are searched, and, for
// comparison, the load of the cached index that every "tomus --search"
// pays, and that load with a search (the index read whole and its
// invariants checked). Goals: under 5 ms a search, under 10 ms the cached
// search.
//
//   build/bench/tomus_search_bench
#include <benchmark/benchmark.h>

#include <string>

#include "tools/scripture/bible.h"
#include "tools/tomus/word_index.h"
#include "tools/tomus/words.h"

namespace {

const WordIndex& KingJamesIndex() {
  static const WordIndex index = [] {
    std::string note;
    return LoadIndex(*FindModule("KJV"), &note);
  }();
  return index;
}

void Search(benchmark::State& state, const char* words, SearchMode mode) {
  if (!FindModule("KJV")) {
    state.SkipWithError("the KJV module is not installed (apt install sword-text-kjv)");
    return;
  }
  const WordIndex& index = KingJamesIndex();
  SearchQuery query;
  query.words = FoldedWords(words);
  query.mode = mode;
  size_t found = 0;
  for (auto _ : state) {
    found = index.Search(query).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["verses"] = double(found);
}

void BM_CommonWord(benchmark::State& state) { Search(state, "love", SearchMode::AllWords); }
void BM_RareWord(benchmark::State& state) { Search(state, "Methuselah", SearchMode::AllWords); }
void BM_Phrase(benchmark::State& state) { Search(state, "in the beginning", SearchMode::Phrase); }
void BM_CommonWordsAny(benchmark::State& state) { Search(state, "the and of", SearchMode::AnyWord); }

void BM_LoadCachedIndex(benchmark::State& state) {
  const BibleModule* module = FindModule("KJV");
  if (!module) {
    state.SkipWithError("the KJV module is not installed (apt install sword-text-kjv)");
    return;
  }
  KingJamesIndex();  // the cache exists from here on
  std::string note;
  for (auto _ : state) benchmark::DoNotOptimize(LoadIndex(*module, &note).VerseCount());
}

// What "tomus --search love" does once it has found the module in its
// record: the cached index read and checked, then searched.
void BM_CachedSearch(benchmark::State& state) {
  const BibleModule* module = FindModule("KJV");
  if (!module) {
    state.SkipWithError("the KJV module is not installed (apt install sword-text-kjv)");
    return;
  }
  KingJamesIndex();  // the cache exists from here on
  const std::string signature = ModuleSignature(*module);
  SearchQuery query;
  query.words = FoldedWords("love");
  for (auto _ : state) {
    WordIndex index;
    std::string reason;
    if (!index.FromFile(IndexPath(*module), signature, &reason)) {
      state.SkipWithError(reason.c_str());
      return;
    }
    benchmark::DoNotOptimize(index.Search(query).size());
  }
}

BENCHMARK(BM_CommonWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RareWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Phrase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommonWordsAny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadCachedIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
