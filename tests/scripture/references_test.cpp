// SPDX-License-Identifier: GPL-2.0-or-later
// References and book names of the installed modules in their own
// languages (Debian: sword-text-kjv, sword-text-sparv; a missing module
// skips its cases), and the words of each chapter.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tools/scripture/bible.h"

namespace {

struct Reference {
  const char* module;
  const char* text;
  const char* name;  // or, when it names no passage, why
};

TEST(ParseReference, ListsAndLanguages) {
  const Reference cases[] = {
      // A list across books with ',' as with ';'; numbers after ',' stay
      // in the book and chapter before them.
      {"KJV", "Exodus 40, Leviticus 1-2", "Exodus 40; Leviticus 1-2"},
      {"KJV", "Exodus 40; Leviticus 1-2", "Exodus 40; Leviticus 1-2"},
      {"KJV", "Romans 8:28, 30", "Romans 8:28; Romans 8:30"},
      {"KJV", "Rom 8:28; 12:1-2", "Romans 8:28; Romans 12:1-2"},
      {"KJV", "Gen 1, 1 Cor 13:4-7", "Genesis 1; I Corinthians 13:4-7"},
      {"KJV", "Psalm 23, 2", "Psalms 23; Psalms 2"},
      // A name SWORD gives but its parser does not take.
      {"WEB", "Esther (Greek) 16:24", "Esther (Greek) 16:24"},
      {"WEB", "Esther (Greek) 16:24; 10:4", "Esther (Greek) 16:24; Esther (Greek) 10:4"},
      {"KJV", "Gen 1, Hezekiah 2", "there is no book called \"Hezekiah\""},
      {"KJV", "Exodus 40,", "the chapter and verse cannot be read"},
      {"KJV", "Exodus 40, , Leviticus 1", "the chapter and verse cannot be read"},
      // The module's language, and English, read; the name is in the
      // module's language.
      {"RV1909", "Juan 3:16", "Juan 3:16"},
      {"RV1909", "John 3:16", "Juan 3:16"},
      {"RV1909", "Éxodo 40, Levítico 1-2", "Éxodo 40; Levítico 1-2"},
      {"RV1909", "1 Corintios 13:4-7", "1 Corintios 13:4-7"},
      {"RV1909", "Génesis 51", "Génesis has 50 chapters"},
      {"RV1909", "Juan 3:16 foo", "the chapter and verse cannot be read"},
  };
  for (const Reference& each : cases) {
    const BibleModule* module = FindModule(each.module);
    if (!module) continue;
    Passage passage;
    std::string reason;
    if (ParseReference(*module, each.text, &passage, &reason)) {
      EXPECT_EQ(passage.name, each.name) << each.module << " " << each.text;
    } else {
      EXPECT_EQ(reason, each.name) << each.module << " " << each.text;
    }
  }
}

TEST(ParseReference, VerseListInAChapterHoldsThoseVerses) {
  const BibleModule* module = FindModule("KJV");
  if (!module) GTEST_SKIP() << "KJV is not installed";
  Passage passage;
  std::string reason;
  ASSERT_TRUE(ParseReference(*module, "Romans 8:28, 30", &passage, &reason)) << reason;
  const std::vector<Verse> verses = PassageVerses(*module, passage);
  ASSERT_EQ(verses.size(), 2u);
  EXPECT_EQ(verses[0].reference, "Romans 8:28");
  EXPECT_EQ(verses[1].reference, "Romans 8:30");
}

class ModuleBooks : public testing::TestWithParam<const char*> {};

// What a plan maker writes from the module's book names, the module reads
// back as the same book, and prints the same way.
TEST_P(ModuleBooks, NamesReadBackAsTheSameBook) {
  const BibleModule* module = FindModule(GetParam());
  if (!module) GTEST_SKIP() << GetParam() << " is not installed";
  const std::vector<Book> books = BooksOf(*module);
  ASSERT_FALSE(books.empty());
  for (const Book& book : books) {
    ASSERT_GT(book.chapters, 0) << book.name;
    const std::string last = book.name + " " + std::to_string(book.chapters);
    Passage passage;
    std::string reason;
    ASSERT_TRUE(ParseReference(*module, last, &passage, &reason)) << last << ": " << reason;
    EXPECT_EQ(passage.name, last);
    EXPECT_EQ(passage.ranges.front().first, (VerseId{book.testament, book.book, book.chapters, 1})) << last;
    Book found;
    ASSERT_TRUE(FindBook(*module, book.name, &found)) << book.name;
    EXPECT_EQ(found.name, book.name);
    EXPECT_EQ(found.chapters, book.chapters) << book.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleBooks, testing::Values("KJV", "WEB", "RV1909"),
                         [](const auto& info) { return std::string(info.param); });

TEST(BooksOf, InTheModulesLanguage) {
  const BibleModule* module = FindModule("RV1909");
  if (!module) GTEST_SKIP() << "RV1909 is not installed";
  const std::vector<Book> books = BooksOf(*module);
  ASSERT_EQ(books.size(), 66u);
  EXPECT_EQ(books[0].name, "Génesis");
  EXPECT_EQ(books[0].chapters, 50);
  EXPECT_EQ(books[42].name, "Juan");
  EXPECT_EQ(books[42].chapters, 21);
}

TEST(ChapterWordCounts, EveryChapterWithTheWordsOfItsVerses) {
  const BibleModule* module = FindModule("KJV");
  if (!module) GTEST_SKIP() << "KJV is not installed";
  const std::vector<ChapterWords> chapters = ChapterWordCounts(*module);
  const std::vector<Book> books = BooksOf(*module);
  const int bookChapters = std::accumulate(books.begin(), books.end(), 0,
                                           [](int sum, const Book& book) { return sum + book.chapters; });
  ASSERT_EQ(chapters.size(), size_t(bookChapters));
  size_t verses = 0;
  for (const ChapterWords& chapter : chapters) verses += chapter.verseWords.size();
  EXPECT_EQ(verses, 31102u);
  // Genesis 1: 31 verses, the first "In the beginning God created the
  // heaven and the earth."
  EXPECT_EQ(chapters.front().testament, 1);
  EXPECT_EQ(chapters.front().book, 1);
  EXPECT_EQ(chapters.front().chapter, 1);
  ASSERT_EQ(chapters.front().verseWords.size(), 31u);
  EXPECT_EQ(chapters.front().verseWords[0], 10);
  // Revelation 22:21 "The grace of our Lord Jesus Christ be with you all.
  // Amen."
  EXPECT_EQ(chapters.back().chapter, 22);
  EXPECT_EQ(chapters.back().verseWords.back(), 12);
  for (const ChapterWords& chapter : chapters) {
    for (size_t verse = 0; verse < chapter.verseWords.size(); ++verse) {
      EXPECT_GT(chapter.verseWords[verse], 0) << chapter.book << " " << chapter.chapter << ":" << verse + 1;
    }
  }
}

}  // namespace
