// SPDX-License-Identifier: GPL-2.0-or-later
#include "module_outline.h"

#include <map>
#include <utility>

#include "plan_text.h"
#include "tools/scripture/plain_text.h"

namespace {

// The index in `books` of the book a user names in English ("Psalms"), -1 when none.
int FindOutlineBook(const BibleModule& module, const std::vector<std::pair<int, int>>& ids, const char* name) {
  // The library finds the book by its English name; the pair of testament and book number then
  // leads to its index, whatever the module calls the book.
  Book book;
  if (!FindBook(module, name, &book)) return -1;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == std::make_pair(book.testament, book.book)) return int(i);
  }
  return -1;
}

// Paragraph marks as ForEachVerse gives them, by book, chapter and verse.
using ChapterMarks = std::vector<std::vector<ParagraphMarks>>;

// Where the paragraphs of a book's chapters begin: where the markup opens
// one, and after a verse that closes one.
std::vector<std::vector<bool>> ParagraphStarts(const ChapterMarks& chapters) {
  std::vector<std::vector<bool>> starts;
  for (const auto& verses : chapters) {
    starts.emplace_back(verses.size());
    // When verse 3 closes a paragraph, verse 4 begins one even if the markup does not open it. The
    // look back stops at the chapter's first verse, so a close at the end of one chapter does not
    // carry into the next.
    for (size_t v = 0; v < verses.size(); ++v) starts.back()[v] = verses[v].opens || (v > 0 && verses[v - 1].closes);
  }
  return starts;
}

bool HasText(const std::vector<std::vector<std::string>>& chapters) {
  for (const auto& chapter : chapters) {
    for (const std::string& text : chapter) {
      if (!text.empty()) return true;
    }
  }
  return false;
}

}  // namespace

bool ReadModuleOutline(const BibleModule& module, ModuleOutline& read, const ReadProgress& progress) {
  const std::vector<Book> books = BooksOf(module);
  std::map<std::pair<int, int>, size_t> indexOf;
  for (size_t i = 0; i < books.size(); ++i) indexOf[{books[i].testament, books[i].book}] = i;
  std::vector<std::vector<std::vector<std::string>>> texts(books.size());
  std::vector<ChapterMarks> marks(books.size());
  size_t done = 0;
  progress(0, books.size());
  ForEachVerse(module, [&](const Verse& verse) {
    const auto found = indexOf.find({verse.id.testament, verse.id.book});
    // Verses of a book that BooksOf does not list are passed over.
    if (found == indexOf.end()) return;
    // Reported only when a verse of a later book arrives, so the count never goes back. The first
    // verse of the book at index 3 reports three books done.
    if (found->second > done) progress(done = found->second, books.size());
    auto& chapters = texts[found->second];
    auto& chapterMarks = marks[found->second];
    // Chapters and verses grow as they arrive, and numbers passed over stay empty, so index n
    // always means number n + 1. Both lists must grow together, because the marks are later read
    // by the indexes of the texts.
    if (chapters.size() < size_t(verse.id.chapter)) {
      chapters.resize(size_t(verse.id.chapter));
      chapterMarks.resize(size_t(verse.id.chapter));
    }
    auto& verses = chapters[size_t(verse.id.chapter - 1)];
    auto& verseMarks = chapterMarks[size_t(verse.id.chapter - 1)];
    if (verses.size() < size_t(verse.id.verse)) {
      verses.resize(size_t(verse.id.verse));
      verseMarks.resize(size_t(verse.id.verse));
    }
    verses[size_t(verse.id.verse - 1)] = verse.text;
    verseMarks[size_t(verse.id.verse - 1)] = {verse.opensParagraph, verse.closesParagraph};
  });
  progress(books.size(), books.size());

  read = ModuleOutline{};
  // Filled in step with read.outline.books, so that an index found here is also the index of the
  // book there.
  std::vector<std::pair<int, int>> kept;
  // The conversions below only measure sizes, so what they report is dropped.
  PlainTextReport unused;
  for (size_t b = 0; b < books.size(); ++b) {
    if (!HasText(texts[b])) continue;
    OutlineBook book{books[b].name, books[b].testament == 2, {}};
    // Sizes are taken after conversion, because the package holds code page 850: an accented e
    // takes two bytes in UTF-8 but one there.
    const size_t nameBytes = PlainCp850(books[b].name, unused).size();
    std::vector<std::vector<bool>> starts = ParagraphStarts(marks[b]);
    for (size_t c = 0; c < texts[b].size(); ++c) {
      book.chapters.emplace_back();
      for (size_t v = 0; v < texts[b][c].size(); ++v) {
        const std::string& text = texts[b][c][v];
        // The book's number is the index it is about to get in the outline, not b: the two differ
        // once a book without text has been left out.
        const VersePlace place{int(read.outline.books.size()), int(c + 1), int(v + 1)};
        const uint32_t bytes = VerseBytes(place, nameBytes, PlainCp850(text, unused).size(), starts[c][v]);
        // Verses the module passed over get an entry too, which keeps the outline in the same
        // shape as texts and paragraphStarts.
        book.chapters.back().push_back({uint32_t(WordCount(text)), bytes});
      }
    }
    read.outline.books.push_back(std::move(book));
    // Moved only now, as the loops above still read them. The three lists must receive the same
    // books in the same order, since one index serves them all.
    read.texts.push_back(std::move(texts[b]));
    read.paragraphStarts.push_back(std::move(starts));
    kept.push_back({books[b].testament, books[b].book});
  }
  // Looked up after the loop, when kept is complete; a book that was left out gives -1.
  read.outline.psalms = FindOutlineBook(module, kept, "Psalms");
  read.outline.proverbs = FindOutlineBook(module, kept, "Proverbs");
  return !read.outline.books.empty();
}
