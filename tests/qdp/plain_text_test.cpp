// SPDX-License-Identifier: GPL-2.0-or-later
// Module text into code page 850: typographic punctuation written plainly,
// characters with no equivalent counted, the code page's own kept.
#include "plain_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainText, WritesEachCharacterAsThePackageHoldsIt) {
  struct Case {
    const char* utf8;
    const char* cp850;
  };
  const Case cases[] = {
      {"plain ASCII, kept", "plain ASCII, kept"},
      {"\u2019tis \u2018so\u2019", "'tis 'so'"},
      {"\u201CLet there be light\u201D \u201Equoted\u201F", "\"Let there be light\" \"quoted\""},
      {"1\u20132", "1-2"},
      {"wait\u2014so", "wait--so"},
      {"and\u2026", "and..."},
      {"thin\u2009space", "thin space"},
      // The code page's own characters: é ñ ¡ ¿ and the no-break space.
      {"Jehov\u00E1 \u00F1 \u00A1s\u00ED! \u00BFqu\u00E9?\u00A0", "Jehov\xA0 \xA4 \xADs\xA1! \xA8qu\x82?\xFF"},
  };
  for (const Case& c : cases) {
    PlainTextReport report;
    EXPECT_EQ(PlainCp850(c.utf8, report), c.cp850) << c.utf8;
    EXPECT_TRUE(report.unknown.empty()) << c.utf8;
  }
}

TEST(PlainText, CountsWhatItConvertsForTheWarnings) {
  PlainTextReport report;
  EXPECT_EQ(PlainCp850("\u2019a\u2019 \u05D0\u05D0\u05D0 \u20AC", report), "'a' ??? ?");
  EXPECT_EQ(report.transliterated, (std::map<uint32_t, size_t>{{0x2019, 2}}));
  EXPECT_EQ(report.unknown, (std::map<uint32_t, size_t>{{0x05D0, 3}, {0x20AC, 1}}));
  // Counts add up over several texts.
  PlainCp850("\u2019", report);
  EXPECT_EQ(report.transliterated.at(0x2019), 3u);
  const std::vector<std::string> lines = DescribeReport(report);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\u2019 (U+2019) written as ' 3 times");
  EXPECT_EQ(lines[1], "\u05D0 (U+05D0) has no place in code page 850, written as ? 3 times");
}

TEST(PlainText, ParagraphSignsAreLeftOutWithTheBlanksAfterThem) {
  struct Case {
    const char* utf8;
    const char* without;
  };
  const Case cases[] = {
      {"\u00B6 And God said", "And God said"},
      {"\u00B6And God said", "And God said"},
      {"light. \u00B6 And God", "light. And God"},
      {"\u00B6  \u00B6 twice", "twice"},
      {"at the end \u00B6", "at the end"},
      {"\u00B6", ""},
      {"\u00B6 ", ""},
      {"no sign, blanks kept ", "no sign, blanks kept "},
      // Other characters of the code page stay, the section sign among them.
      {"\u00A7 1 \u00E9", "\u00A7 1 \u00E9"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutParagraphSigns(c.utf8), c.without) << c.utf8;
}

TEST(PlainText, DamagedUtf8BecomesQuestionMarksWithoutReadingPastTheEnd) {
  const std::string cases[] = {"\xE2\x80", "\xFF", "a\xC3", "\xE2\x28\xA1"};
  for (const std::string& text : cases) {
    PlainTextReport report;
    const std::string out = PlainCp850(text, report);
    EXPECT_NE(out.find('?'), std::string::npos) << out;
    EXPECT_EQ(report.unknown.count(0xFFFD), 1u);
  }
}

// Sequences that carry no character (beyond U+10FFFF, surrogates, overlong
// forms) are counted as damage: the warnings name only real code points.
TEST(PlainText, WarningsNameNoCodePointBeyondTheLast) {
  PlainTextReport report;
  EXPECT_EQ(PlainCp850("a\xF4\x90\x80\x80"
                       "b\xF7\xBF\xBF\xBF\xED\xA0\x80\xC0\xAF",
                       report),
            "a????b?????????");
  EXPECT_TRUE(report.transliterated.empty());
  EXPECT_EQ(report.unknown, (std::map<uint32_t, size_t>{{0xFFFD, 13}}));
  EXPECT_EQ(DescribeReport(report),
            std::vector<std::string>{"\uFFFD (U+FFFD) has no place in code page 850, written as ? 13 times"});
}

}  // namespace
