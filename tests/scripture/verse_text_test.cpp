// SPDX-License-Identifier: GPL-2.0-or-later
// Verse texts of the installed modules (Debian: sword-text-kjv,
// sword-text-web, sword-text-sparv; a missing module skips its cases): a
// table of known verses, and every verse of each module checked against its
// raw entry, so that no markup is left and no words run together or come
// apart where the source has them otherwise.
#include <gtest/gtest.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <ostream>
#include <string>

#include "tools/scripture/bible.h"

namespace {

struct KnownVerse {
  const char* module;
  const char* reference;
  const char* text;
};

TEST(VerseText, KnownVerses) {
  const KnownVerse cases[] = {
      // A note between two words; a note inside a quotation of Jesus.
      {"WEB", "Genesis 1:1", "In the beginning, God created the heavens and the earth."},
      {"WEB", "John 3:16",
       "For God so loved the world, that he gave his only born Son, that whoever believes in him should not perish, "
       "but "
       "have eternal life."},
      // A note where no word element is.
      {"WEB", "1 Maccabees 5:13",
       "All our kindred who were in the land of Tubias have been put to death. They have carried their wives, their "
       "children, and their stuff into captivity. They destroyed about a thousand men there.”"},
      // The divine name's source code; a word split by a word element.
      {"KJV", "Exodus 6:3",
       "And I appeared unto Abraham, unto Isaac, and unto Jacob, by the name of God Almighty, but by my name JEHOVAH "
       "was "
       "I not known to them."},
      {"KJV", "Mark 4:24",
       "And he said unto them, Take heed what ye hear: with what measure ye mete, it shall be measured to you: and "
       "unto "
       "you that hear shall more be given."},
      // A psalm's title is left out.
      {"KJV", "Psalms 3:1", "LORD, how are they increased that trouble me! many are they that rise up against me."},
      // Added words that meet the words around them; an added ending of a
      // word; a word with two Strong's numbers.
      {"RV1909", "Genesis 2:12", "Y el oro de aquella tierra es bueno: hay allí también bdelio y piedra cornerina."},
      {"RV1909", "1 Chronicles 10:13",
       "Así murió Saúl por su rebelión con que prevaricó contra Jehová, contra la palabra de Jehová, la cual no "
       "guardó; y "
       "porque consultó al pythón, preguntándole,"},
      {"RV1909", "Genesis 2:16", "Y mandó Jehová Dios al hombre, diciendo: De todo árbol del huerto comerás;"},
  };
  for (const KnownVerse& each : cases) {
    const BibleModule* module = FindModule(each.module);
    if (!module) continue;
    Passage passage;
    std::string reason;
    ASSERT_TRUE(ParseReference(*module, each.reference, &passage, &reason)) << each.reference << ": " << reason;
    const std::vector<Verse> verses = PassageVerses(*module, passage);
    ASSERT_EQ(verses.size(), 1u) << each.module << " " << each.reference;
    EXPECT_EQ(verses[0].text, each.text) << each.module << " " << each.reference;
  }
}

// What the plain text of a raw entry must be, worked out apart from the
// library: notes, titles and what comes before the verse proper (with what
// is in them) and backslash codes are left out; a blank separates words; one tag between two characters is
// inside a word ("give</w>n"); two or more tags, or something left out,
// between two word characters separate words ("God</w><w>created"), as
// does something left out after punctuation that ends a phrase
// ("conceived,<note>…</note>and"). Then blanks are collapsed.
class SourceWords {
 public:
  std::string Of(const std::string& raw) {
    text_.clear();
    gap_ = false;
    tagsSinceText_ = 0;
    int leftOut = 0;
    for (size_t at = 0; at < raw.size();) {
      if (raw[at] == '<') {
        size_t end = raw.find('>', at);
        if (end == std::string::npos) end = raw.size() - 1;
        const std::string tag = raw.substr(at, end + 1 - at);
        at = end + 1;
        const bool closing = tag.starts_with("</");
        const size_t nameAt = closing ? 2 : 1;
        const std::string name = tag.substr(nameAt, tag.find_first_of(" />", nameAt) - nameAt);
        // What comes before the verse proper (a heading, a speaker) is shown
        // with the headings, which are off.
        if (tag.find("x-preverse") != std::string::npos) {
          leftOut += tag.find("eID=") != std::string::npos ? -1 : 1;
          gap_ = true;
          continue;
        }
        if ((name == "note" || name == "title") && !tag.ends_with("/>")) {
          leftOut += closing ? -1 : 1;
          gap_ = true;
          continue;
        }
        if (leftOut == 0) ++tagsSinceText_;
        continue;
      }
      const size_t end = std::min(raw.find('<', at), raw.size());
      if (leftOut == 0) AddText(raw.substr(at, end - at));
      at = end;
    }
    return Collapsed(text_);
  }

 private:
  void AddText(const std::string& text) {
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\\') {
        at = text.find_first_of(" \n", at);
        if (at == std::string::npos) break;
        gap_ = true;
        continue;
      }
      if (tagsSinceText_ >= 2) gap_ = true;
      if (gap_ && !text_.empty() && IsWordEnd(text_) && IsWordStart(text.substr(at))) text_ += ' ';
      gap_ = false;
      tagsSinceText_ = 0;
      text_ += text[at];
    }
  }

  static wchar_t Character(const std::string& bytes) {
    std::mbstate_t state{};
    wchar_t c = 0;
    std::mbrtowc(&c, bytes.data(), bytes.size(), &state);
    return c;
  }
  // A word or an opening quotation mark follows a gap; a word or the
  // punctuation that ends a phrase comes before it.
  static bool IsWordStart(const std::string& text) {
    const wchar_t c = Character(text);
    return std::iswalnum(wint_t(c)) || c == L'“' || c == L'‘';
  }
  static bool IsWordEnd(const std::string& text) {
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const wchar_t c = Character(text.substr(start));
    return std::iswalnum(wint_t(c)) || std::wcschr(L",;:.!?)]”’", c);
  }
  static std::string Collapsed(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
      if (std::strchr(" \t\r\n", c)) {
        blank = !out.empty();
        continue;
      }
      if (blank) out += ' ';
      out += c;
      blank = false;
    }
    return out;
  }

  std::string text_;
  bool gap_ = false;
  int tagsSinceText_ = 0;
};

// The divine name is set in capitals, as in print, in some places only.
std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct WholeModule {
  const char* module;
  size_t verses;  // in its versification
};

void PrintTo(const WholeModule& whole, std::ostream* out) { *out << whole.module; }

class EveryVerse : public testing::TestWithParam<WholeModule> {};

TEST_P(EveryVerse, HasItsSourceWordsAndNoMarkup) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const BibleModule* module = FindModule(GetParam().module);
  if (!module) GTEST_SKIP() << GetParam().module << " is not installed";
  sword::SWMgr manager;
  sword::SWModule* raw = manager.getModule(module->name.c_str());
  ASSERT_NE(raw, nullptr);
  std::unique_ptr<sword::VerseKey> key(dynamic_cast<sword::VerseKey*>(raw->createKey()));
  ASSERT_NE(key, nullptr);
  key->setIntros(false);
  SourceWords source;
  size_t verses = 0;
  int faults = 0;
  ForEachVerse(*module, [&](const Verse& verse) {
    ++verses;
    key->setTestament(char(verse.id.testament));
    key->setBook(char(verse.id.book));
    key->setChapter(verse.id.chapter);
    key->setVerse(verse.id.verse);
    raw->setKey(*key);
    const std::string expected = source.Of(raw->getRawEntry());
    const bool markup = verse.text.find_first_of("<>\\") != std::string::npos;
    if ((Lowered(verse.text) != Lowered(expected) || markup) && ++faults <= 30) {
      ADD_FAILURE() << module->abbreviation << " " << verse.reference << "\n  shown:  " << verse.text
                    << "\n  source: " << expected;
    }
  });
  EXPECT_EQ(faults, 0) << "verses whose text differs from the source";
  EXPECT_EQ(verses, GetParam().verses) << "the walk missed verses";
}

INSTANTIATE_TEST_SUITE_P(Modules, EveryVerse,
                         testing::Values(WholeModule{"KJV", 31102}, WholeModule{"WEB", 37791},
                                         WholeModule{"RV1909", 31102}),
                         [](const auto& info) { return std::string(info.param.module); });

}  // namespace
