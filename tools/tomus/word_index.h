// SPDX-License-Identifier: GPL-2.0-or-later
// The search index of one Bible module: every verse's plain text and, for
// every word, the verses that hold it (an inverted index). It is built once
// from the module and kept in the user's cache directory, under the
// module's name with the module's signature inside, so a changed module is
// indexed again; a damaged or foreign file is detected and rebuilt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/scripture/bible.h"

enum class SearchMode { AllWords, AnyWord, Phrase };

struct SearchQuery {
  std::vector<std::string> words;  // lower case, as FoldedWords gives them
  SearchMode mode = SearchMode::AllWords;
  int testament = 0;  // 0: both
  int book = 0;       // 0: every book (of the testament)
};

class WordIndex {
 public:
  struct IndexedBook {
    int testament;
    int book;
    std::string name;
  };

  WordIndex();
  WordIndex(WordIndex&&) noexcept;
  WordIndex& operator=(WordIndex&&) noexcept;
  ~WordIndex();

  // Something that hands every verse of a module to a visitor, in order
  // (ForEachVerse over a SWORD module).
  using VerseWalk = std::function<void(const std::function<void(const Verse&)>&)>;
  // Indexes the verses a walk gives.
  static WordIndex Build(const VerseWalk& walk, const std::string& signature);
  // The index as the bytes of its file.
  std::string_view Bytes() const;
  // Takes the bytes of an index file (kept, and looked at in place); false
  // (and why) for bytes that are damaged, of another format, or of another
  // signature.
  bool FromBytes(std::string bytes, const std::string& signature, std::string* reason);
  // The same for a file, read whole: later changes to the file do not
  // reach the index. A fifo, a device or a folder is refused unread.
  bool FromFile(const std::string& path, const std::string& signature, std::string* reason);

  size_t VerseCount() const { return verses_.size(); }
  VerseId IdOf(uint32_t verse) const;
  std::string ReferenceOf(uint32_t verse) const;
  std::string_view TextOf(uint32_t verse) const;

  // The verses that match, in the order of the text.
  std::vector<uint32_t> Search(const SearchQuery& query) const;

 private:
  struct VerseEntry {
    uint16_t book;  // position in books_
    uint16_t chapter;
    uint16_t verse;
    uint16_t unused;
    uint32_t textOffset;
    uint32_t textLength;
  };
  struct WordEntry {
    uint32_t wordOffset;
    uint32_t wordLength;
    uint32_t postingsOffset;
    uint32_t postingsCount;
  };

  struct Storage;  // the file's bytes, built or read

  std::unique_ptr<Storage> storage_;
  std::string signature_;
  std::vector<IndexedBook> books_;
  // Views into the storage.
  std::span<const VerseEntry> verses_;
  std::string_view texts_;
  std::span<const WordEntry> words_;
  std::string_view wordTexts_;
  std::span<const uint32_t> postings_;

  bool Parse(const std::string& signature, std::string* reason);

  std::pair<const uint32_t*, const uint32_t*> PostingsOf(std::string_view word) const;
  bool InLimit(uint32_t verse, const SearchQuery& query) const;
  bool HasPhrase(uint32_t verse, const std::vector<std::string>& words) const;
  bool Consistent(std::string* reason) const;
};

// The bytes of an index file whose body (books, verses, words and postings
// as Build lays them out) is body, with its header: magic, format,
// signature, the body's checksum and length.
std::string IndexFileBytes(std::string_view body, const std::string& signature);

// Where a module's index is kept: ${XDG_CACHE_HOME:-~/.cache}/tomus/NAME.index,
// NAME the module's name made a safe file name (SafeFileName); empty when
// there is no home directory to keep it in.
std::string IndexPath(const BibleModule& module);

// The module's index: read from the cache when it is there and current,
// else built and written to the cache (atomically: a temporary file
// renamed into place). note says what happened when the cache could not be
// used ("rebuilt: the index file is damaged", "could not write ..."). A
// module that cannot be read whole gives an empty index, nothing kept, and
// note says why (ModuleReadable).
WordIndex LoadIndex(const BibleModule& module, std::string* note);

// The byte ranges of a verse text that a query marks: its words, or its
// phrase.
std::vector<std::pair<size_t, size_t>> MatchedSpans(std::string_view text, const SearchQuery& query);
