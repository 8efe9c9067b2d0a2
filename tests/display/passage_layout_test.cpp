// SPDX-License-Identifier: GPL-2.0-or-later
// Readings whose text holds layout codes, painted into a client window
// 300 x 200 pixels with fixed metrics (letters 10 pixels wide, blanks 5,
// every line 12 high): headings, paragraphs and verse numbers; and the same
// text of a package without the layout byte, which lays out as plain text.
#include <cstdio>

#include "day_window.h"
#include "days/day_index.h"
#include "packages/package_reader.h"
#include "support/package_writer.h"
#include "support/temp_dir.h"

namespace {

namespace pw = package_writer;

// One GpiCharString with the character box height and selection of the
// font it was drawn in.
struct DrawnRun {
  LONG x;
  LONG y;
  std::string text;
  LONG size;
  USHORT selection;
  bool operator==(const DrawnRun&) const = default;
};

void PrintTo(const DrawnRun& run, std::ostream* out) {
  *out << "(" << run.x << ", " << run.y << ", \"" << run.text << "\", size " << run.size << ", selection "
       << run.selection << ")";
}

std::vector<DrawnRun> DrawnRuns(HPS hps) {
  std::vector<DrawnRun> runs;
  LONG size = 0;
  for (const PmGpiCall& call : PmSeamRecordedCalls(hps)) {
    if (call.call == "GpiSetCharBox") size = call.b >> 16;
    if (call.call == "GpiCharString") runs.push_back({call.a, call.b, call.text, size, call.selection});
  }
  return runs;
}

class PassageLayout : public DayWindow {
 protected:
  // A reading of the given text, with or without its layout codes kept.
  PackageEntry* Reading(const std::string& text, USHORT layoutCodes = 1) {
    PackageEntry* entry = NewEntry("T", text, '\0', "");
    entry->LayoutCodes = layoutCodes;
    return entry;
  }
  // The runs drawn for the reading's text: everything after the title.
  std::vector<DrawnRun> TextRuns() {
    std::vector<DrawnRun> runs = DrawnRuns(hps);
    runs.erase(runs.begin());
    return runs;
  }
};

TEST_F(PassageLayout, HeadingsParagraphsAndVerseNumbersTakeTheirPlaces) {
  UseEntries(
      {Reading("Ruth 1 \x1DRuth 1\x1E \x1F"
               "1 Now it \x1E\x1F"
               "12 And")});
  PaintDay(ClientWindow, 1);
  const std::vector<DrawnRun> expected = {
      {4, 176, "Ruth 1", 18, 0},               // the text before any code: a paragraph of its own
      {4, 152, "Ruth 1", 18, FATTR_SEL_BOLD},  // the heading: 12 pixels further down, bold
      {4, 140, "1", 12, 0},                    // a paragraph 6 further down; its number two thirds
      {14, 134, " Now it", 18, 0},             //   high and raised by 6, the words after where "1" ends
      {4, 122, "12", 12, 0},                   // the next paragraph, its own line 6 further down
      {24, 116, " And", 18, 0},
  };
  EXPECT_EQ(TextRuns(), expected);
  EXPECT_EQ(ScrollState.TextHeight, 12 + 12 + 12 + 12 + 6 + 12 + 6 + 12);
  const std::vector<PmGpiCall>& calls = PmSeamRecordedCalls(hps);
  const PmGpiCall* lastBox = nullptr;
  for (const PmGpiCall& call : calls) {
    if (call.call == "GpiSetCharBox") lastBox = &call;
  }
  ASSERT_NE(lastBox, nullptr);
  EXPECT_EQ(lastBox->b, 18 << 16) << "the body font is current again after the text";
}

TEST_F(PassageLayout, MeasuringGivesTheHeightOfThePaint) {
  UseEntries(
      {Reading("Ruth 1 \x1DRuth 1\x1E \x1F"
               "1 Now it came to pass in the days when the judges ruled "
               "\x1E\x1F"
               "2 And the name of the man was Elimelech \x1DRuth 2\x1E \x1F"
               "1 And Naomi")});
  PaintDay(ClientWindow, 1);
  const SHORT painted = ScrollState.TextHeight;
  PmSeamClearRecordedCalls(hps);
  PaintDay(ClientWindow, 0);
  EXPECT_EQ(ScrollState.TextHeight, painted);
  EXPECT_TRUE(DrawnLines(hps).empty());
}

// A line with numbers breaks and justifies where the same words without the
// codes would: each line's runs, put together, are the plain line.
TEST_F(PassageLayout, NumbersBreakAndJustifyLikeWords) {
  Settings.JustifyText = 1;
  const std::string words =
      "1 In the beginning God created the heaven and the earth. 2 And the earth was without "
      "form, and void; and darkness was upon the face of the deep. 3 And God said";
  std::string coded;
  for (size_t at = 0; at < words.size(); ++at) {
    const bool numberStart = (at == 0 || words[at - 1] == ' ') && words[at] >= '1' && words[at] <= '3' &&
                             words[at + 1] == ' ';
    if (numberStart) coded += '\x1F';
    coded += words[at];
  }
  UseEntries({Reading(words, 0)});
  PaintDay(ClientWindow, 1);
  const std::vector<DrawnLine> plain = DrawnLines(hps);
  PmSeamClearRecordedCalls(hps);
  UseEntries({Reading(coded)});
  PaintDay(ClientWindow, 1);
  std::vector<DrawnLine> joined;
  std::vector<FIXED> extras;
  for (const PmGpiCall& call : CallsNamed(hps, "GpiCharString")) {
    const bool number = call.text.find_first_not_of("0123456789") == std::string::npos;
    const LONG baseline = number ? call.b - 6 : call.b;
    if (joined.empty() || joined.back().y != baseline) {
      joined.push_back({call.a, baseline, "", call.d});
    }
    joined.back().text += call.text;
  }
  EXPECT_EQ(joined, plain);
  ASSERT_GE(plain.size(), 3u);
  EXPECT_NE(plain[1].extra, 0) << "the lines are justified";
}

TEST_F(PassageLayout, StrayCodesLayOutWithoutHarm) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<DrawnRun> runs;
  };
  const Row rows[] = {
      {"only codes take no room", "\x1D\x1E\x1F\x1E\x1D", {}},
      {"an empty heading and paragraph are skipped", "a\x1D \x1E\x1E b", {{4, 176, "a", 18, 0}, {4, 158, "b", 18, 0}}},
      {"a heading never ended runs to the end", "\x1DRuth 1", {{4, 176, "Ruth 1", 18, FATTR_SEL_BOLD}}},
      {"a number code before a blank or at the end marks nothing", "a\x1F b\x1F", {{4, 176, "a b", 18, 0}}},
      {"codes in a row",
       "\x1F\x1F"
       "7 x",
       {{4, 182, "7", 12, 0}, {14, 176, " x", 18, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PmSeamClearRecordedCalls(hps);
    UseEntries({Reading(row.text)});
    PaintDay(ClientWindow, 1);
    EXPECT_EQ(TextRuns(), row.runs);
  }
}

// A package made before the layout byte, whose days happen to hold the
// bytes of the layout codes, is read and painted exactly as the same text
// without them.
TEST_F(PassageLayout, PackageWithoutTheLayoutByteShowsAsBefore) {
  ScopedTempDir folder;
  DayIndex = 0;
  const std::string coded =
      "Ruth 1 \x1DRuth 1\x1E \x1F"
      "1 Now it came to pass \x1E\x1F"
      "2 And the name ~(day 1)";
  const std::string plain = "Ruth 1 Ruth 1 1 Now it came to pass 2 And the name ~(day 1)";
  std::vector<std::vector<PmGpiCall>> recorded;
  for (const std::string& text : {coded, plain}) {
    pw::Package package;
    package.Slots[0] = {text};
    pw::WriteFile("OLD.QDP", pw::Build(package));
    auto* entry = new PackageEntry{};
    ReadPackageDay("OLD.QDP", entry, nullptr);
    CopyField(entry->FaceName, FaceNameSize, "Liberation Serif");
    entry->FontSize = 18;
    UseEntries({entry});
    PmSeamClearRecordedCalls(hps);
    PaintDay(ClientWindow, 1);
    recorded.push_back(PmSeamRecordedCalls(hps));
  }
  ASSERT_EQ(recorded[0].size(), recorded[1].size());
  for (size_t i = 0; i < recorded[0].size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorded[0][i].call, recorded[1][i].call);
    EXPECT_EQ(recorded[0][i].text, recorded[1][i].text);
    EXPECT_EQ(recorded[0][i].a, recorded[1][i].a);
    EXPECT_EQ(recorded[0][i].b, recorded[1][i].b);
  }
}

}  // namespace
