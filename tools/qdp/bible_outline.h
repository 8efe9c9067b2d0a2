// SPDX-License-Identifier: GPL-2.0-or-later
// The shape of a Bible module as the reading plans see it: its books in
// order, their chapters and verses, and how long each verse is (words for
// balancing the days, bytes of the text a day holds). It names no SWORD
// type: the plans are computed from this record alone, so they fit any
// module's versification and can be tested on small made-up Bibles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VerseSize {
  uint32_t words = 0;
  uint32_t bytes = 0;  // of the verse as a day's text holds it, number included
};

struct OutlineBook {
  std::string name;  // as the module writes it, "Genesis", "Salmos"
  bool newTestament = false;
  std::vector<std::vector<VerseSize>> chapters;  // chapters[c - 1][v - 1]
};

struct BibleOutline {
  std::vector<OutlineBook> books;
  int psalms = -1;    // index of the book of Psalms in books, -1 when absent
  int proverbs = -1;  // the same for Proverbs
};

// A place in the outline: book index, chapter and verse from 1.
struct VersePlace {
  int book = 0;
  int chapter = 0;
  int verse = 0;
  friend auto operator<=>(const VersePlace&, const VersePlace&) = default;
};

// A run of verses within one book, both ends included.
struct PlanPassage {
  VersePlace first;
  VersePlace last;
  friend bool operator==(const PlanPassage&, const PlanPassage&) = default;
};

// One reading of a day ("Genesis 1-3", or a morning or evening reading):
// its passages in order.
using Reading = std::vector<PlanPassage>;

// A day of a plan or calendar: one reading, or two (morning and evening).
struct PlanDay {
  std::vector<Reading> readings;
};

inline int VerseCount(const BibleOutline& outline, int book, int chapter) {
  return int(outline.books[size_t(book)].chapters[size_t(chapter - 1)].size());
}

inline int ChapterCount(const BibleOutline& outline, int book) {
  return int(outline.books[size_t(book)].chapters.size());
}
