// SPDX-License-Identifier: GPL-2.0-or-later
// Preparing a raw entry for plain text and tidying what SWORD renders: the
// boundaries that separate words survive the markup's removal, nothing of
// the markup is left. Marks (the control character 0x1F) are shown as '|'.
#include "tools/scripture/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Shown(std::string text) {
  for (char& c : text) {
    if (c == '\x1f') c = '|';
  }
  return text;
}

std::string Marked(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '\x1f';
  }
  return text;
}

struct Preparation {
  const char* raw;
  const char* prepared;
};

TEST(PreparedForPlainText, MarksBoundariesAndDropsWhatWouldLeak) {
  const Preparation cases[] = {
      // A note between two words, with or without word elements around it.
      {"<w lemma=\"strong:H0430\">God</w><note placement=\"foot\">The Hebrew <w>word</w></note><w "
       "lemma=\"strong:H1254\">"
       "created</w>",
       "<w>God</w>||<w>created</w>"},
      {"the land of<note placement=\"foot\">Compare 2 Maccabees 12:17.</note>Tubias", "the land of||Tubias"},
      // Two elements that meet: the words are apart.
      {"hay allí</w><transChange type=\"added\">también</transChange><w lemma=\"strong:H0916\">bdelio",
       "hay allí</w>|<transChange type=\"added\">también</transChange>|<w>bdelio"},
      {"born</q><note>a note</note><q marker=\"\" who=\"Jesus\"><w lemma=\"strong:G5207\">Son</w>",
       "born</q>||<q marker=\"\" who=\"Jesus\"><w>Son</w>"},
      // An element edge inside a word leaves the word whole.
      {"shall more be give</w>n.", "shall more be give</w>n."},
      {"preguntándo<transChange type=\"added\">le</transChange>,",
       "preguntándo<transChange type=\"added\">le</transChange>,"},
      // Milestones are no boundary of their own.
      {"<w>a</w><milestone type=\"x-p\"/><w>b</w>", "<w>a</w><milestone type=\"x-p\"/>|<w>b</w>"},
      // USFM codes carried over from a module's source.
      {"my name \\nd <w lemma=\"strong:H3068\">JEHOVAH</w></divineName> was",
       "my name | <w>JEHOVAH</w></divineName> was"},
      {"the \\nd LORD\\+nd* hath", "the | LORD| hath"},
      // Titles go with their content; a word with two Strong's numbers
      // loses both.
      {"<title canonical=\"true\" type=\"psalm\">A <w>Psalm</w></title> <w lemma=\"strong:H5315 H2416\">hay vida</w>",
       "|| <w>hay vida</w>"},
      // Damaged markup: an unclosed note drops the rest, a lone '<' ends
      // the entry as a tag, a stray end of a note is ignored.
      {"word<note>never closed", "word|"},
      {"word <w", "word <w>"},
      {"a</note> b", "a| b"},
      {"", ""},
  };
  for (const Preparation& each : cases) {
    EXPECT_EQ(Shown(PreparedForPlainText(each.raw)), each.prepared) << each.raw;
  }
}

TEST(TidiedVerseText, MarksBecomeBlanksOnlyBetweenWordCharacters) {
  const Preparation cases[] = {
      {"God||created", "God created"},
      {"God||, and", "God, and"},
      {"conceived,|and", "conceived, and"},
      {"said,|“A forest", "said, “A forest"},
      {"mother,’|and", "mother,’ and"},
      {"offspring.|”", "offspring.”"},
      {"“|Let", "“Let"},
      {"weeds||also", "weeds also"},
      {"God|’s", "God’s"},
      {"allí|también", "allí también"},
      {"ἀρχῇ|ἦν", "ἀρχῇ ἦν"},
      {"בְּרֵאשִׁ֖ית|בָּרָ֣א", "בְּרֵאשִׁ֖ית בָּרָ֣א"},
      {"12|3", "12 3"},
      {"  In the\n beginning, \t God |  created  ", "In the beginning, God created"},
      {"|word|", "word"},
      {"end.|\n", "end."},
      {"", ""},
      {"| \n|", ""},
  };
  for (const Preparation& each : cases) {
    EXPECT_EQ(TidiedVerseText(Marked(each.raw).c_str()), each.prepared) << each.raw;
  }
}

TEST(TidiedVerseText, KeepsBytesThatAreNotUtf8) {
  EXPECT_EQ(TidiedVerseText(Marked("a\xff|b \xc3").c_str()), "a\xff b \xc3");
}

struct Words {
  const char* text;
  int words;
};

TEST(ParagraphMarksOf, TheMarkupsWaysOfBeginningAndEndingParagraphs) {
  struct Row {
    const char* raw;
    bool opens;
    bool closes;
  };
  const Row rows[] = {
      {"And God said, Let there be light.", false, false},
      {"\xC2\xB6 And God said, Let there be lights", true, false},
      {"<w savlm=\"strong:H0428\">\xC2\xB6 These</w> are the generations", true, false},
      {"These are the generations \xC2\xB6 of", false, false},
      {"the face of the waters.  <div eID=\"gen3\" type=\"x-p\"/>", false, true},
      {"<div sID=\"gen4\" type=\"x-p\"/>And God said", true, false},
      {"<div type=\"paragraph\" sID=\"p1\"/>Text<div type=\"paragraph\" eID=\"p1\"/>", true, true},
      {"<milestone marker=\"\xC2\xB6\" type=\"x-p\"/>Text", true, false},
      {"<p>Text</p>", true, true},
      {"Text<lb type=\"x-end-paragraph\"/>", false, true},
      {"<lb type=\"x-begin-paragraph\"/>Text", true, false},
      {"Text<CM>", false, true},
      {"<div type=\"book\" osisID=\"Gen\">In the beginning", false, false},
      {"<milestone type=\"line\"/>Text<lb/>", false, false},
      {"<div eID=\"x\" type=\"x-p\"", false, true},
      {"", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.raw);
    const ParagraphMarks marks = ParagraphMarksOf(row.raw);
    EXPECT_EQ(marks.opens, row.opens);
    EXPECT_EQ(marks.closes, row.closes);
  }
}

TEST(WordCount, RunsWithALetterOrDigitBetweenBlanks) {
  const Words cases[] = {
      {"In the beginning God created the heaven and the earth.", 10},
      {"Jesus wept.", 2},
      {"the earth is the LORD’s — and the fulness thereof", 9},
      {"¿Conque Dios os ha dicho?", 5},
      {"Ἐν ἀρχῇ ἦν ὁ λόγος", 5},
      {"  \t\n ", 0},
      {"", 0},
      {"— “ ”", 0},
      {"12 3", 2},
  };
  for (const Words& each : cases) EXPECT_EQ(WordCount(each.text), each.words) << each.text;
}

}  // namespace
