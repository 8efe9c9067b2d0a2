// SPDX-License-Identifier: GPL-2.0-or-later
// The index kept in the cache, checked against the module SWORD reads now.
#include <unistd.h>

#include "tools/tomus/user_files.h"
#include "tools/tomus/word_index.h"

WordIndex LoadIndex(const BibleModule& module, std::string* note) {
  note->clear();
  const std::string signature = ModuleSignature(module);
  const std::string path = IndexPath(module);
  WordIndex index;
  std::string reason;
  if (!path.empty() && access(path.c_str(), F_OK) == 0) {
    if (index.FromFile(path, signature, &reason)) return index;
    *note = "rebuilt the search index: " + reason;
  }
  // A module that cannot be read whole would give an index that misses
  // verses without a trace; none is built, and none kept.
  if (!ModuleReadable(module, &reason)) {
    *note = reason;
    return WordIndex();
  }
  index = WordIndex::Build([&](const auto& visit) { ForEachVerse(module, visit); }, signature);
  if (path.empty()) {
    *note = "the search index is not kept: there is no home or cache directory";
  } else if (!WriteFileAtomically(path, std::string(index.Bytes()))) {
    *note = "could not write the search index to " + path;
  }
  return index;
}
