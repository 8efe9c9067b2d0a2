// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the reading of Bible references ("Rom 8:28; 12:1-2") against the
// King James module, as Tomus reads what a user types or a link sends.
// The reader checks the text itself before and after SWORD's lenient
// parser, so the installed SWORD library and its King James module
// (sword-text-kjv) are used as they are; without them the target stops at
// once. A passage read has ranges in order, each end a verse the
// versification has, and a name that reads back as the same passage.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/scripture/bible.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

const BibleModule& KingJames() {
  static const BibleModule* module = [] {
    const BibleModule* found = FindModule("KJV");
    if (!found) {
      std::fprintf(stderr, "tomus_reference_fuzz: the KJV module is not installed (apt install sword-text-kjv)\n");
      std::exit(1);
    }
    return found;
  }();
  return *module;
}

bool SameRanges(const Passage& a, const Passage& b) {
  if (a.ranges.size() != b.ranges.size()) return false;
  for (size_t i = 0; i < a.ranges.size(); ++i) {
    if (!(a.ranges[i].first == b.ranges[i].first) || !(a.ranges[i].second == b.ranges[i].second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const BibleModule& module = KingJames();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Passage passage;
  std::string reason;
  if (!ParseReference(module, text, &passage, &reason)) {
    Check(!reason.empty());
    return 0;
  }
  Check(!passage.ranges.empty() && !passage.name.empty());
  for (const auto& [first, last] : passage.ranges) {
    Check(first.testament >= 1 && first.chapter >= 1 && first.verse >= 1);
    Check(InPassage(passage, first) && InPassage(passage, last));
  }
  Passage again;
  Check(ParseReference(module, passage.name, &again, &reason));
  Check(SameRanges(passage, again) && again.name == passage.name);
  return 0;
}
