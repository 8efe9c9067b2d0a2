// SPDX-License-Identifier: GPL-2.0-or-later
// How even the days of qdp's plans are, for each installed Bible module:
// the words of the mean day and of the largest and smallest, per reading
// of the day (morning and evening apart), and the largest day's bytes with
// text. The figures of docs/qdp.md come from here.
//
//   build/bench/plan_balance [MODULE...]   (default: KJV WEB RV1909)
#include <algorithm>
#include <cstdio>

#include "made_package.h"
#include "module_outline.h"
#include "plan_catalogue.h"
#include "plan_text.h"

namespace {

// Sums the words of a reading's verses, or their bytes when bytes is true. The book number indexes
// from 0, while chapters and verses count from 1 and both ends of a passage are included. Only the
// first reference's book is looked up, so a passage must stay within one book.
uint64_t ReadingWords(const BibleOutline& outline, const Reading& reading, bool bytes) {
  uint64_t total = 0;
  for (const PlanPassage& passage : reading) {
    for (int c = passage.first.chapter; c <= passage.last.chapter; ++c) {
      const auto& verses = outline.books[size_t(passage.first.book)].chapters[size_t(c - 1)];
      // Only the end chapters are cut: 3:16 to 5:4 takes chapter 3 from verse 16, the whole of
      // chapter 4, and chapter 5 up to verse 4.
      const int from = c == passage.first.chapter ? passage.first.verse : 1;
      const int to = c == passage.last.chapter ? passage.last.verse : int(verses.size());
      for (int v = from; v <= to; ++v) total += bytes ? verses[size_t(v - 1)].bytes : verses[size_t(v - 1)].words;
    }
  }
  return total;
}

// words and names run in parallel, one element per day, and words must not be empty: the mean
// divides by its size and the extremes are dereferenced.
void Report(const char* module, const char* plan, const char* part, const std::vector<uint64_t>& words,
            const std::vector<std::string>& names) {
  uint64_t total = 0;
  for (uint64_t w : words) total += w;
  const double mean = double(total) / double(words.size());
  const uint64_t largest = *std::max_element(words.begin(), words.end());
  const uint64_t smallest = *std::min_element(words.begin(), words.end());
  std::printf("%-7s %-15s %-8s mean %6.0f  largest %6llu (%.2f x mean)  smallest %6llu (%.2f x mean)\n", module, plan,
              part, mean, static_cast<unsigned long long>(largest), double(largest) / mean,
              static_cast<unsigned long long>(smallest), double(smallest) / mean);
  // The distance to the maximum is the day's index in names; when days tie, the earliest is named.
  std::printf("%-7s %-15s %-8s largest: %s\n", module, plan, part,
              names[size_t(std::max_element(words.begin(), words.end()) - words.begin())].c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> asked(argv + 1, argv + argc);
  if (asked.empty()) asked = {"KJV", "WEB", "RV1909"};
  for (const std::string& name : asked) {
    const BibleModule* module = FindModule(name);
    ModuleOutline read;
    // The null test comes first, since the read dereferences module. A failure ends the whole run
    // with status 1, after the reports of earlier modules are already printed.
    if (module == nullptr || !ReadModuleOutline(*module, read, [](size_t, size_t) {})) {
      std::fprintf(stderr, "plan_balance: no module %s\n", name.c_str());
      return 1;
    }
    for (const char* plan : {"year", "year-two", "nt"}) {
      std::vector<PlanDay> days;
      std::string error;
      if (!MakePlanDays(*FindPlan(plan), read.outline, MaxDayBytes - 1024, days, error)) {
        std::fprintf(stderr, "plan_balance: %s %s: %s\n", name.c_str(), plan, error.c_str());
        return 1;
      }
      std::vector<uint64_t> whole;
      // The first day's count of readings stands for the whole plan, so each later day needs at
      // least as many.
      for (size_t r = 0; r < days[0].readings.size(); ++r) {
        std::vector<uint64_t> part;
        std::vector<std::string> names;
        for (const PlanDay& day : days) {
          part.push_back(ReadingWords(read.outline, day.readings[r], false));
          names.push_back(ReadingName(read.outline, day.readings[r]));
        }
        // With one reading a day, this line would only repeat the figures of the "day" report
        // below.
        if (days[0].readings.size() > 1) Report(name.c_str(), plan, r == 0 ? "morning" : "evening", part, names);
      }
      uint64_t maxBytes = 0;
      std::vector<std::string> names;
      for (const PlanDay& day : days) {
        names.push_back(DayReferences(read.outline, day));
        uint64_t words = 0, bytes = 0;
        for (const Reading& reading : day.readings) {
          words += ReadingWords(read.outline, reading, false);
          bytes += ReadingWords(read.outline, reading, true);
        }
        whole.push_back(words);
        // The byte maximum is kept apart from the words, so it may belong to another day than the
        // one reported as largest.
        maxBytes = std::max(maxBytes, bytes);
      }
      Report(name.c_str(), plan, "day", whole, names);
      std::printf("%-7s %-15s largest day with text: %llu bytes of verses\n", name.c_str(), plan,
                  static_cast<unsigned long long>(maxBytes));
    }
  }
  return 0;
}
