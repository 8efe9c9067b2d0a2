// SPDX-License-Identifier: GPL-2.0-or-later
// The help panel on concordance links says what the link commands really
// do: the translation names Daily verse looks for are those the program
// matches (checked by running the extraction on the names and examples the
// panel quotes), the Morning and Evening links need the Date method, and
// the panel says what Tomus is, where it is installed and how to start it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "links/links_fixture.h"
#include "links/reference_extraction.h"
#include "packages/entry_list.h"
#include "resources/ids.h"
#include "win/help_library.h"

namespace {

constexpr USHORT ConcordancePanel = 2160;

std::string BlockText(const PmHelpBlock& block) {
  std::string text;
  for (const PmHelpSpan& span : block.spans) text += span.text;
  return text;
}

class ConcordanceHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(QD_SOURCE_DIR "/samples/QUILLDAY.HLP", std::ios::binary);
    ASSERT_TRUE(file) << "samples/QUILLDAY.HLP";
    library_ = PmParseHelpLibrary(std::string(std::istreambuf_iterator<char>(file), {}));
    panel_ = PmFindHelpPanel(library_, ConcordancePanel);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override { FreeEntryList(); }

  // The text of the list item that begins with these words.
  std::string Item(const std::string& start) const {
    for (const PmHelpBlock& block : panel_->blocks) {
      const std::string text = BlockText(block);
      if (block.kind == PmHelpBlockKind::ListItem && text.starts_with(start)) return text;
    }
    return std::string();
  }

  std::string Whole() const {
    std::string text;
    for (const PmHelpBlock& block : panel_->blocks) text += BlockText(block) + "\n";
    return text;
  }

  // Whether Daily verse finds a reading of this title.
  static bool DailyVerseFinds(const std::string& title) {
    UseReadings({{title.c_str(), "For God so loved the world", "- John 3:16"}});
    char reference[ReferenceBufferSize];
    return ExtractReference(CmdDailyVerse, EntryList, reference) == ReferenceFound;
  }

  PmHelpLibrary library_;
  const PmHelpPanel* panel_ = nullptr;
};

std::vector<std::string> Quoted(const std::string& text) {
  std::vector<std::string> quoted;
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    quoted.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return quoted;
}

TEST_F(ConcordanceHelp, DailyVerseNamesTheTranslationsTheProgramLooksFor) {
  const std::string item = Item("Daily verse");
  ASSERT_FALSE(item.empty());
  // Every quoted name that a title must contain is one the program finds,
  // and together they are all six.
  std::set<std::string> found;
  for (const std::string& quoted : Quoted(item)) {
    if (quoted.size() > 2 && DailyVerseFinds("Daily Verse, " + quoted)) found.insert(quoted);
  }
  EXPECT_EQ(found,
            (std::set<std::string>{"New International Version", "New American Standard", "New King James Version",
                                   "King James Version", "Living Bible", "Amplified Bible"}));
  // The examples the panel gives behave as it says.
  EXPECT_NE(item.find("\"Daily Verse (KJV)\" is not found"), std::string::npos) << item;
  EXPECT_FALSE(DailyVerseFinds("Daily Verse (KJV)"));
  EXPECT_NE(item.find("\"Daily Verse, King James Version\" is"), std::string::npos) << item;
  EXPECT_TRUE(DailyVerseFinds("Daily Verse, King James Version"));
}

TEST_F(ConcordanceHelp, MorningAndEveningNeedTheDateMethod) {
  const std::string item = Item("Morning Bible reading");
  ASSERT_FALSE(item.empty());
  for (const char* words : {"Date quote method", "Incremental or Random method", "is not shown",
                            "First, you must enable the \"Through the Bible\" package."}) {
    EXPECT_NE(item.find(words), std::string::npos) << words << " in: " << item;
  }
}

TEST_F(ConcordanceHelp, SaysWhatTomusIsWhereItIsAndHowToStartIt) {
  const std::string text = Whole();
  for (const char* words : {"SWORD", "sword-text-kjv", "sword-text-web", "reference box", "word search",
                            "translation chooser", "/usr/bin", "/usr/local/bin", "make install", "Education",
                            "in a terminal", "When Tomus is not running, a concordance link starts it",
                            "found on your PATH", "does not answer within ten seconds"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
}

}  // namespace
