// SPDX-License-Identifier: GPL-2.0-or-later
// Small made-up Bibles for the plan tests: books of chapters of verses of
// given lengths.
#pragma once

#include <string>
#include <vector>

#include "bible_outline.h"

struct SyntheticBook {
  std::string name;
  bool newTestament;
  std::vector<int> versesPerChapter;
  uint32_t wordsPerVerse = 20;
};

inline BibleOutline SyntheticOutline(const std::vector<SyntheticBook>& books) {
  BibleOutline outline;
  for (const SyntheticBook& shape : books) {
    OutlineBook book{shape.name, shape.newTestament, {}};
    for (int verses : shape.versesPerChapter) {
      book.chapters.emplace_back(size_t(verses), VerseSize{shape.wordsPerVerse, shape.wordsPerVerse * 6});
    }
    if (shape.name == "Psalms") outline.psalms = int(outline.books.size());
    if (shape.name == "Proverbs") outline.proverbs = int(outline.books.size());
    outline.books.push_back(book);
  }
  return outline;
}

// Chapter lengths that vary like a real book's: 10 to 49 verses.
inline std::vector<int> VaryingChapters(int count, int seed) {
  std::vector<int> chapters;
  for (int c = 0; c < count; ++c) chapters.push_back(10 + (c * 17 + seed * 7) % 40);
  return chapters;
}

// A Bible shaped like the Protestant canon: 39 books, the Psalms (150,
// Psalm 119 of 176 verses) and Proverbs (31) among them, then 27 books.
inline BibleOutline CanonLikeOutline() {
  std::vector<SyntheticBook> books;
  for (int b = 0; b < 37; ++b) books.push_back({"Old" + std::to_string(b + 1), false, VaryingChapters(25, b)});
  std::vector<int> psalms = VaryingChapters(150, 99);
  psalms[118] = 176;
  books.insert(books.begin() + 18, {"Psalms", false, psalms, 12});
  books.insert(books.begin() + 19, {"Proverbs", false, VaryingChapters(31, 5), 15});
  for (int b = 0; b < 27; ++b) books.push_back({"New" + std::to_string(b + 1), true, VaryingChapters(10, b + 50)});
  return SyntheticOutline(books);
}
