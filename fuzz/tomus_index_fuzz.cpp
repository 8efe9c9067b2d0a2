// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes Tomus's search index as it is opened and searched. The first byte
// chooses what the rest is: with its low bit clear, the body of an index
// (books, verses, words, postings), given a header with the right
// signature and checksum so that the checks behind the checksum are
// reached, as a forged file would; with it set, a whole file, header
// included. What the index accepts must keep every promise the search
// relies on: each verse has a reference and a text, every search lists
// verses there are, in order, once each, and a phrase found is marked in
// its verse's text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tomus/word_index.h"
#include "tools/tomus/words.h"

namespace {

const std::string Signature = "fuzz version 1";

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void CheckFound(const WordIndex& index, const SearchQuery& query) {
  const std::vector<uint32_t> found = index.Search(query);
  for (size_t i = 0; i < found.size(); ++i) {
    Check(found[i] < index.VerseCount());
    Check(i == 0 || found[i - 1] < found[i]);
    if (query.mode == SearchMode::Phrase) Check(!MatchedSpans(index.TextOf(found[i]), query).empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = (data[0] & 1) ? std::string(rest) : IndexFileBytes(rest, Signature);
  WordIndex index;
  std::string reason;
  if (!index.FromBytes(file, Signature, &reason)) {
    Check(!reason.empty() && index.VerseCount() == 0);
    return 0;
  }
  Check(index.Bytes() == file);
  std::vector<std::string> words;
  for (uint32_t verse = 0; verse < index.VerseCount() && verse < 512; ++verse) {
    Check(!index.ReferenceOf(verse).empty() && !index.TextOf(verse).empty());
    const VerseId id = index.IdOf(verse);
    Check(id.chapter > 0 && id.verse > 0);
    if (words.size() < 4) {
      for (const std::string& word : FoldedWords(index.TextOf(verse))) words.push_back(word);
    }
  }
  words.push_back("absent");
  for (size_t count = 1; count <= words.size() && count <= 3; ++count) {
    for (const SearchMode mode : {SearchMode::AllWords, SearchMode::AnyWord, SearchMode::Phrase}) {
      SearchQuery query;
      query.words.assign(words.begin(), words.begin() + count);
      query.mode = mode;
      CheckFound(index, query);
      query.testament = 2;
      query.book = 1;
      CheckFound(index, query);
    }
  }
  return 0;
}
