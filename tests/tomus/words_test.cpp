// SPDX-License-Identifier: GPL-2.0-or-later
// Words as Tomus's search sees them: runs of letters and digits of any
// script, folded to lower case, with damaged UTF-8 ending a word like any
// other character that is no letter.
#include "tools/tomus/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Words, RunsOfLettersFoldedToLowerCase) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> folded;
  };
  const Row rows[] = {
      {"punctuationEndsAWord", "Love, joy; peace.", {"love", "joy", "peace"}},
      {"accentedLetters", "\xC3\x89LOI \xC3\xA0", {"\xC3\xA9loi", "\xC3\xA0"}},
      {"typographicApostropheEndsAWord", "God\xE2\x80\x99s", {"god", "s"}},
      {"greek", "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"}},
      {"loneContinuationByte",
       "ab\x80"
       "cd",
       {"ab", "cd"}},
      {"cutOffSequence", "ab\xE2\x80", {"ab"}},
      {"leadByteOfNoSequence",
       "ab\xF8\x81\x81\x81"
       "cd",
       {"ab", "cd"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FoldedWords(row.text), row.folded);
  }
}

TEST(Words, SpansAreByteOffsetsOfTheText) {
  const std::string text = "In \xC3\xA9t\xC3\xA9, light";
  const std::vector<WordSpan> words = WordsOf(text);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(text.substr(words[1].begin, words[1].end - words[1].begin), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(words[2].begin, 10u);
  EXPECT_EQ(words[2].end, text.size());
}

}  // namespace
