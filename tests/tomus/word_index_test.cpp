// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus's search index as it is read back: a file changed on disk after it
// was opened, and files forged to pass the checksum while breaking what the
// search relies on. The indexes are built from made-up verses, so SWORD is
// not needed.
#include "tools/tomus/word_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"
#include "tools/tomus/words.h"

namespace {

const std::string Signature = "test version 1";

// count verses over a small vocabulary, so that posting lists are long and
// the file spans many pages; verse 0 is "In the beginning".
std::vector<Verse> MadeUpVerses(int count, int seed) {
  static const char* Vocabulary[] = {"light", "water", "earth", "day", "night", "god", "made", "good", "zion"};
  std::mt19937 draw(seed);
  std::vector<Verse> verses = {{{1, 1, 1, 1}, "Genesis 1:1", "In the beginning"}};
  for (int i = 1; i < count; ++i) {
    std::string text;
    for (int word = 0; word < 6; ++word) text += std::string(word ? " " : "") + Vocabulary[draw() % 9];
    const int chapter = 1 + i / 30, verse = 1 + i % 30;
    verses.push_back(
        {{1, 1, chapter, verse}, "Genesis " + std::to_string(chapter) + ":" + std::to_string(verse), text});
  }
  return verses;
}

WordIndex IndexOf(const std::vector<Verse>& verses) {
  return WordIndex::Build(
      [&](const auto& visit) {
        for (const Verse& verse : verses) visit(verse);
      },
      Signature);
}

SearchQuery Query(const char* words, SearchMode mode) {
  SearchQuery query;
  query.words = FoldedWords(words);
  query.mode = mode;
  return query;
}

// Every answer the index gives to a few searches: references and texts.
std::vector<std::string> Answers(const WordIndex& index) {
  std::vector<std::string> answers;
  for (const SearchQuery& query : {Query("zion", SearchMode::AllWords), Query("light night", SearchMode::AnyWord),
                                   Query("god made", SearchMode::Phrase), Query("beginning", SearchMode::AllWords)}) {
    for (uint32_t verse : index.Search(query)) {
      answers.push_back(index.ReferenceOf(verse) + " " + std::string(index.TextOf(verse)));
    }
    answers.push_back("--");
  }
  return answers;
}

class IndexFileChanged : public TempDirTest {};

// The index read from a file answers as it did, whatever happens to the
// file afterwards: the window keeps it open between searches while a new
// index may be written, or the file damaged, under it.
TEST_F(IndexFileChanged, AnswersStayTheSame) {
  const std::string mine(IndexOf(MadeUpVerses(3000, 1)).Bytes());
  const std::string other(IndexOf(MadeUpVerses(2500, 2)).Bytes());
  ASSERT_GT(mine.size(), 16u * 4096);
  struct Row {
    const char* name;
    std::function<void(const std::string& path)> change;
  };
  const Row rows[] = {
      {"cut to one page", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 4096), 0); }},
      {"cut to nothing", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 0), 0); }},
      {"random bytes written in place",
       [&](const std::string& path) {
         std::string noise(mine.size(), '\0');
         std::mt19937 draw(7);
         for (char& c : noise) c = char(draw());
         const int fd = open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(pwrite(fd, noise.data(), noise.size(), 0), ssize_t(noise.size()));
         close(fd);
       }},
      {"another index copied over it",
       [&](const std::string& path) {
         const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(write(fd, other.data(), other.size()), ssize_t(other.size()));
         close(fd);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFileBytes("module.index", mine);
    WordIndex index;
    std::string reason;
    ASSERT_TRUE(index.FromFile("module.index", Signature, &reason)) << reason;
    const std::vector<std::string> before = Answers(index);
    ASSERT_GT(before.size(), 100u);
    row.change("module.index");
    EXPECT_EQ(Answers(index), before);
  }
}

// The body of an index file, and the same body in a file with a good
// checksum again.
std::string BodyOf(const std::string& file) { return file.substr(IndexFileBytes("", Signature).size()); }

std::string VerseEntry(uint16_t book, uint16_t chapter, uint16_t verse, uint32_t offset, uint32_t length) {
  std::string entry(16, '\0');
  const uint16_t place[4] = {book, chapter, verse, 0};
  const uint32_t text[2] = {offset, length};
  std::memcpy(entry.data(), place, sizeof place);
  std::memcpy(entry.data() + 8, text, sizeof text);
  return entry;
}

// Writes a 32-bit value at the place of the entry field of verse 1 of the
// fixture below (the second verse).
void Patch(std::string* body, const std::string& find, size_t at, uint32_t value) {
  const size_t found = body->find(find);
  ASSERT_NE(found, std::string::npos);
  std::memcpy(body->data() + found + at, &value, sizeof value);
}

// An index is refused when it breaks what the search relies on, though its
// checksum is right.
TEST(ForgedIndex, IsRefused) {
  // "zion" sorts last among the words, so its posting list (verses 0, 1, 2)
  // ends the file.
  const std::vector<Verse> verses = {{{1, 1, 1, 1}, "Genesis 1:1", "Zion rejoice"},
                                     {{1, 1, 1, 2}, "Genesis 1:2", "Sing Zion"},
                                     {{1, 1, 1, 3}, "Genesis 1:3", "Zion sing"}};
  const std::string body = BodyOf(std::string(IndexOf(verses).Bytes()));
  const std::string secondVerse = VerseEntry(0, 1, 2, 12, 9);
  auto postingAt = [](std::string* forged, size_t fromEnd, uint32_t value) {
    std::memcpy(forged->data() + forged->size() - 4 * fromEnd, &value, 4);
  };
  struct Row {
    const char* name;
    std::function<void(std::string*)> forge;
    bool accepted;
  };
  const Row rows[] = {
      {"as built", [](std::string*) {}, true},
      {"a posting list reversed",
       [&](std::string* forged) {
         postingAt(forged, 3, 2);
         postingAt(forged, 1, 0);
       },
       false},
      {"a verse listed twice", [&](std::string* forged) { postingAt(forged, 2, 0); }, false},
      {"a verse past the last", [&](std::string* forged) { postingAt(forged, 1, 3); }, false},
      {"a verse without text", [&](std::string* forged) { Patch(forged, secondVerse, 12, 0); }, false},
      {"a text past the texts", [&](std::string* forged) { Patch(forged, secondVerse, 12, 1000); }, false},
      {"a verse in chapter 0", [&](std::string* forged) { Patch(forged, secondVerse, 0, 0x00000000); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string forged = body;
    row.forge(&forged);
    WordIndex index;
    std::string reason;
    EXPECT_EQ(index.FromBytes(IndexFileBytes(forged, Signature), Signature, &reason), row.accepted);
    if (row.accepted) {
      EXPECT_EQ(index.Search(Query("zion", SearchMode::AllWords)), (std::vector<uint32_t>{0, 1, 2}));
    } else {
      EXPECT_EQ(reason, "the index file is damaged");
      EXPECT_EQ(index.VerseCount(), 0u);
    }
  }
}

}  // namespace
