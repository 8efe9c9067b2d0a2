// SPDX-License-Identifier: GPL-2.0-or-later
// Painting the day into a client window 300 x 200 pixels, recorded with
// fixed metrics (letters 10 pixels wide, blanks 5, every line 12 high), and
// the package fonts it selects.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include "day_window.h"
#include "display/reading_places.h"

namespace {

// SelectPackageFont is tried here on a bare recording space, while PaintDayTest further down runs
// the whole of PaintDay in a client window; both read their results from the recorded calls. The
// list of installed faces belongs to the program and not to hps, so TearDown has to empty it or
// the next test would find a face it did not install.
class PackageFont : public ::testing::Test {
 protected:
  void SetUp() override { hps = PmSeamCreateRecordingPS(FixedMetrics()); }
  void TearDown() override {
    PmSeamDestroyRecordingPS(hps);
    PmSeamSetInstalledFaces({});
  }
  HPS hps = 0;
};

TEST_F(PackageFont, FillsEveryFieldOfTheRecord) {
  // The face must be installed for the count of one request below to hold, as a face that is
  // missing is asked for twice.
  PmSeamSetInstalledFaces({"Liberation Serif"});
  FATTRS attrs;
  std::memset(&attrs, 0x5A, sizeof attrs);  // nothing of what was there may stay
  SelectPackageFont(hps, &attrs, "Liberation Serif", 18, FATTR_SEL_BOLD);
  EXPECT_EQ(attrs.usRecordLength, 56);
  EXPECT_EQ(attrs.fsSelection, FATTR_SEL_BOLD);
  EXPECT_EQ(attrs.lMatch, 0);
  EXPECT_STREQ(attrs.szFacename, "Liberation Serif");
  EXPECT_EQ(attrs.idRegistry, 0);
  EXPECT_EQ(attrs.usCodePage, 850);
  EXPECT_EQ(attrs.lMaxBaselineExt, 18);
  EXPECT_EQ(attrs.lAveCharWidth, 18);
  EXPECT_EQ(attrs.fsType, 0);
  EXPECT_EQ(attrs.fsFontUse, FATTR_FONTUSE_TRANSFORMABLE);
  const std::vector<PmGpiCall> fonts = CallsNamed(hps, "GpiCreateLogFont");
  ASSERT_EQ(fonts.size(), 1u) << "an installed face is asked for once";
  EXPECT_EQ(fonts[0].a, 1);
  // Comparing the whole record shows that what the caller is left with is what the font request
  // carried.
  EXPECT_EQ(std::memcmp(&fonts[0].attrs, &attrs, sizeof attrs), 0);
}

TEST_F(PackageFont, FaceNotInstalledIsAskedForAgainInCodePage65400) {
  FATTRS attrs = {};
  // No face is installed here, so the request in code page 850 yields FONT_DEFAULT, which the
  // recording keeps in b. The second request reuses font id 1, and the caller's record is left
  // with the code page asked for last.
  SelectPackageFont(hps, &attrs, "Times New Roman", 18, 0);
  const std::vector<PmGpiCall> fonts = CallsNamed(hps, "GpiCreateLogFont");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].codepage, 850);
  EXPECT_EQ(fonts[0].b, FONT_DEFAULT);
  EXPECT_EQ(fonts[1].codepage, 65400);
  EXPECT_EQ(fonts[1].text, "Times New Roman");
  EXPECT_EQ(fonts[1].a, 1);
  EXPECT_EQ(attrs.usCodePage, 65400);
}

TEST_F(PackageFont, CharBoxIsTheSizeAndTheFontIsSelected) {
  struct Row {
    const char* name;
    SHORT size;
    FIXED box;
  };
  // The box is the size shifted into the whole part of a FIXED: 18 becomes 1179648. Size -1 is
  // 65535 as an unsigned 16-bit number, and shifting that by 16 gives the bits 0xFFFF0000.
  const Row rows[] = {
      {"18 pixels", 18, 18 << 16},
      {"the largest size", 32767, FIXED(0x7FFF0000)},
      {"a negative size taken as 16-bit unsigned", -1, FIXED(0xFFFF0000u)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PmSeamClearRecordedCalls(hps);
    FATTRS attrs = {};
    SelectPackageFont(hps, &attrs, "Liberation Serif", row.size, 0);
    const std::vector<PmGpiCall>& calls = PmSeamRecordedCalls(hps);
    ASSERT_GE(calls.size(), 2u);
    // Counting from the end makes the check independent of how many font requests came before;
    // with no face installed there are two. The box and the selection must come last, in this
    // order.
    EXPECT_EQ(calls[calls.size() - 2].call, "GpiSetCharBox");
    EXPECT_EQ(calls[calls.size() - 2].a, row.box);
    EXPECT_EQ(calls[calls.size() - 2].b, row.box);
    EXPECT_EQ(calls.back().call, "GpiSetCharSet");
    EXPECT_EQ(calls.back().a, 1);
  }
}

TEST_F(PackageFont, LongFaceNameIsCutTo31Characters) {
  FATTRS attrs = {};
  const std::string face = "A Very Long Face Name Of Forty Characters";
  SelectPackageFont(hps, &attrs, face.c_str(), 18, 0);
  // The name has 41 characters, and the first 31 end with the blank after "Forty", so the cut
  // keeps a trailing blank. With the terminating NUL they take 32 bytes.
  EXPECT_EQ(std::string(attrs.szFacename), face.substr(0, 31));
  EXPECT_EQ(CallsNamed(hps, "GpiCreateLogFont")[0].text, face.substr(0, 31));
}

// A test hands its readings to UseEntries, calls PaintDay with 1 to paint or 0 to measure, and
// then looks at the recorded calls and ScrollState. From UseEntries on the readings belong to
// EntryList: the next UseEntries or TearDown frees them, so a test must not delete one or put it
// in a second list.
class PaintDayTest : public DayWindow {};

TEST_F(PaintDayTest, EmptyListFillsTheAreaAndDrawsNothing) {
  for (USHORT paint : {1, 0}) {
    SCOPED_TRACE(paint);
    PmSeamClearRecordedCalls(hps);
    // A stale height shows that PaintDay starts from 0 itself. LayoutParagraph just adds to
    // TextHeight, and with an empty list nothing else would replace the 99.
    ScrollState.TextHeight = 99;
    PaintDay(ClientWindow, paint);
    EXPECT_EQ(CallsNamed(hps, "WinFillRect").size(), paint ? 1u : 0u);
    if (paint) {
      EXPECT_EQ(CallsNamed(hps, "WinFillRect")[0].a, SYSCLR_WINDOW);
    }
    EXPECT_TRUE(DrawnLines(hps).empty());
    EXPECT_EQ(ScrollState.TextHeight, 0);
    EXPECT_EQ(ScrollState.VisibleHeight, 200);
    const std::vector<PmGpiCall>& calls = PmSeamRecordedCalls(hps);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().call, "WinBeginPaint");
    EXPECT_EQ(calls.back().call, "WinEndPaint") << "measuring or painting, the paint is ended";
  }
}

TEST_F(PaintDayTest, TitleTextAndReferenceOneBelowTheOther) {
  UseEntries({NewEntry("Daily Verse", "Let there be light", '-', "Genesis 1:3")});
  PaintDay(ClientWindow, 1);
  // The baselines start one ascent below the client's top, at 200 - 12 = 188, and each line takes
  // them down by another 12.
  const std::vector<DrawnLine> expected = {
      {97, 188, "Daily Verse"},        // centred: (300 - 105) / 2
      {4, 176, "Let there be light"},  // flush left
      {191, 164, "Genesis 1:3"},       // flush right: 300 - 4 - 105
  };
  EXPECT_EQ(DrawnLines(hps), expected);
  std::vector<LONG> colours;
  // The recorded c is the colour in force when the string was drawn. Reading it there proves more
  // than the calls that set colours, which might come too late for the line they are meant for.
  for (const PmGpiCall& call : CallsNamed(hps, "GpiCharString")) colours.push_back(call.c);
  EXPECT_EQ(colours, (std::vector<LONG>{CLR_BLUE, CLR_BLACK, CLR_BLACK}));
  std::vector<USHORT> selections;
  for (const PmGpiCall& call : CallsNamed(hps, "GpiCharString")) selections.push_back(call.selection);
  EXPECT_EQ(selections, (std::vector<USHORT>{FATTR_SEL_BOLD, 0, 0}));
  EXPECT_EQ(ScrollState.TextHeight, 36);
}

TEST_F(PaintDayTest, ReferenceLineFollowsTheMarker) {
  struct Row {
    const char* name;
    char marker;
    USHORT showAnswers;
    bool drawn;
    LONG x;
    LONG colour;
    USHORT selection;
    bool concealed;  // kept from screen readers
  };
  // "Genesis 1:3" is 105 pixels wide.
  const Row rows[] = {
      {"no marker: no reference line", '\0', 0, false, 0, 0, 0, false},
      {"hyphen: flush right", '-', 0, true, 191, CLR_BLACK, 0, false},
      {"backslash, answers hidden: white and concealed", '\\', 0, true, 191, CLR_WHITE, 0, true},
      {"backslash, answers shown: black", '\\', 1, true, 191, CLR_BLACK, 0, false},
      {"tilde: flush left in italic", '~', 0, true, 4, CLR_BLACK, FATTR_SEL_ITALIC, false},
      {"vertical bar: flush left", '|', 0, true, 4, CLR_BLACK, 0, false},
      {"any other marker: flush left", '*', 0, true, 4, CLR_BLACK, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // UseEntries frees the list of the previous row before it takes the new one, so the loop needs
    // no cleaning up of its own.
    UseEntries({NewEntry("Quiz", "Who was first", row.marker, "Genesis 1:3")});
    ShowAnswers = row.showAnswers;
    PmSeamClearRecordedCalls(hps);
    PaintDay(ClientWindow, 1);
    const std::vector<PmGpiCall> drawn = CallsNamed(hps, "GpiCharString");
    // A wrong count has to end the test here, because drawn[2] is read below.
    ASSERT_EQ(drawn.size(), row.drawn ? 3u : 2u);
    EXPECT_EQ(ScrollState.TextHeight, row.drawn ? 36 : 24) << "a hidden answer still takes its line";
    // Without a marker there is no third line to look at, and the height of 24 has been checked
    // already.
    if (!row.drawn) continue;
    EXPECT_EQ(drawn[2].text, "Genesis 1:3");
    EXPECT_EQ(drawn[2].a, row.x);
    EXPECT_EQ(drawn[2].b, 164);
    EXPECT_EQ(drawn[2].c, row.colour);
    EXPECT_EQ(drawn[2].selection, row.selection);
    EXPECT_EQ(drawn[2].concealed, row.concealed);
    EXPECT_FALSE(drawn[0].concealed || drawn[1].concealed) << "the title and text are read";
  }
}

// Concealment ends with the hidden answer: the next reading is read out.
TEST_F(PaintDayTest, OnlyTheHiddenAnswerIsConcealed) {
  UseEntries({NewEntry("Quiz", "Who was first", '\\', "Adam"), NewEntry("Next", "More text", '-', "Genesis 2:1")});
  ShowAnswers = 0;
  PaintDay(ClientWindow, 1);
  std::vector<std::pair<std::string, bool>> drawn;
  for (const PmGpiCall& call : CallsNamed(hps, "GpiCharString")) drawn.emplace_back(call.text, call.concealed);
  // The second reading has a visible reference, so its three lines would show a concealment that
  // was switched on for "Adam" and left on.
  const std::vector<std::pair<std::string, bool>> expected = {{"Quiz", false},      {"Who was first", false},
                                                              {"Adam", true},       {"Next", false},
                                                              {"More text", false}, {"Genesis 2:1", false}};
  EXPECT_EQ(drawn, expected);
}

TEST_F(PaintDayTest, OnlyTheTildeReferenceIsItalicAndTheNextTitleIsBoldAgain) {
  UseEntries({NewEntry("First", "Text", '~', "Ref"), NewEntry("Second", "Text", '-', "Ref")});
  PaintDay(ClientWindow, 1);
  std::vector<USHORT> selections;
  for (const PmGpiCall& call : CallsNamed(hps, "GpiCreateLogFont")) {
    // No face is installed, so each font is requested a second time in code page 65400. Counting
    // the requests in 850 gives one entry per font selected.
    if (call.codepage == 850) selections.push_back(call.selection);
  }
  // Five fonts serve six lines: a reference with a hyphen is drawn in the font of the text before
  // it, while the tilde selects an italic one of its own.
  const std::vector<USHORT> expected = {FATTR_SEL_BOLD, 0, FATTR_SEL_ITALIC, FATTR_SEL_BOLD, 0};
  EXPECT_EQ(selections, expected);
}

TEST_F(PaintDayTest, GreekTextTitleIsInTheDefaultFace) {
  CopyField(DefaultFace, DefaultFaceSize, "Times New Roman");
  struct Row {
    const char* title;
    const char* titleFace;
  };
  // The title has to match "Greek Text" exactly. Another case, a trailing blank or a shorter title
  // leaves it in the package's own face.
  const Row rows[] = {
      {"Greek Text", "Times New Roman"},   {"greek text", "Liberation Serif"}, {"GREEK TEXT", "Liberation Serif"},
      {"Greek Text ", "Liberation Serif"}, {"Greek", "Liberation Serif"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    // The tilde makes the reference select its own font, so there are three requests to compare.
    // The face given here differs from DefaultFace, or the rows could not tell the two apart.
    UseEntries({NewEntry(row.title, "Logos", '~', "John 1:1", "Liberation Serif", 20)});
    PmSeamClearRecordedCalls(hps);
    PaintDay(ClientWindow, 1);
    std::vector<std::string> faces;
    for (const PmGpiCall& call : CallsNamed(hps, "GpiCreateLogFont")) {
      if (call.codepage == 850) faces.push_back(call.text);
    }
    const std::vector<std::string> expected = {row.titleFace, "Liberation Serif", "Liberation Serif"};
    EXPECT_EQ(faces, expected) << "title, text and reference";
    const PmGpiCall title = CallsNamed(hps, "GpiCreateLogFont")[0];
    EXPECT_EQ(title.selection, FATTR_SEL_BOLD);
    EXPECT_EQ(title.c, 20) << "at the package's size";
  }
}

TEST_F(PaintDayTest, BlankLinesPutGapsBetweenReadingsOnly) {
  struct Row {
    const char* name;
    USHORT blankLines;
    int readings;
    std::vector<LONG> titleBaselines;
    SHORT height;
  };
  // A reading takes 36 pixels and a gap 10, so the second title stands at 188 - 46 = 142 and the
  // third at 96. Three readings have two gaps, 108 + 20 = 128 in all; there is none after the last
  // one.
  const Row rows[] = {
      {"three readings with gaps", 1, 3, {188, 142, 96}, 3 * 36 + 2 * 10},
      {"three readings without gaps", 0, 3, {188, 152, 116}, 3 * 36},
      {"one reading alone has no gap", 1, 1, {188}, 36},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<PackageEntry*> entries;
    for (int i = 0; i < row.readings; ++i) entries.push_back(NewEntry("Title", "Text", '|', "Ref"));
    UseEntries(entries);
    Settings.BlankLines = row.blankLines;
    PmSeamClearRecordedCalls(hps);
    PaintDay(ClientWindow, 1);
    std::vector<LONG> titles;
    for (const PmGpiCall& call : CallsNamed(hps, "GpiCharString")) {
      if (call.text == "Title") titles.push_back(call.b);
    }
    EXPECT_EQ(titles, row.titleBaselines);
    EXPECT_EQ(ScrollState.TextHeight, row.height);
  }
}

TEST_F(PaintDayTest, EmptyTitleAndReferenceStillTakeTheirLines) {
  UseEntries({NewEntry("", "Text", '-', "")});
  PaintDay(ClientWindow, 1);
  // An empty string has width 0, so the centred title starts at 300 / 2 = 150 and the flush right
  // reference at 300 - 4 = 296.
  const std::vector<DrawnLine> expected = {{150, 188, ""}, {4, 176, "Text"}, {296, 164, ""}};
  EXPECT_EQ(DrawnLines(hps), expected);
  EXPECT_EQ(ScrollState.TextHeight, 36);
}

TEST_F(PaintDayTest, MeasuringGivesTheHeightsOfAPaint) {
  const std::string text(600, 'x');
  std::vector<PackageEntry*> entries;
  // The four markers cover a plain reference, a hidden one, one in italic and none at all. The 600
  // letters span several text pieces and form one overwide word, so " and more" has to go on a
  // second line.
  for (char marker : {'-', '\\', '~', '\0'}) entries.push_back(NewEntry("A title", text + " and more", marker, "Ref"));
  UseEntries(entries);
  Settings.BlankLines = 1;
  PaintDay(ClientWindow, 1);
  // The values are copied because the measuring pass writes to the same ScrollState fields.
  const SHORT painted = ScrollState.TextHeight;
  const SHORT visible = ScrollState.VisibleHeight;
  PmSeamClearRecordedCalls(hps);
  PaintDay(ClientWindow, 0);
  EXPECT_EQ(ScrollState.TextHeight, painted);
  EXPECT_EQ(ScrollState.VisibleHeight, visible);
  EXPECT_TRUE(DrawnLines(hps).empty());
  EXPECT_TRUE(CallsNamed(hps, "WinFillRect").empty());
}

TEST_F(PaintDayTest, PixelOffsetMovesEveryLineUp) {
  UseEntries({NewEntry("Daily Verse", "Let there be light", '-', "Genesis 1:3")});
  // The title's baseline moves from 188 to 208, above the client's top edge at 200, so the title
  // is left out while the two lines below it move up by 20.
  ScrollState.PixelOffset = 20;
  PaintDay(ClientWindow, 1);
  const std::vector<DrawnLine> lines = DrawnLines(hps);
  ASSERT_EQ(lines.size(), 2u) << "the title's baseline is above the top edge now";
  EXPECT_EQ(lines[0].y, 176 + 20);
  EXPECT_EQ(lines[1].y, 164 + 20);
}

// Three readings of 36 pixels each (title, text, reference at 12 each).
TEST_F(PaintDayTest, EachReadingsPlaceIsNotedAndTheKeyboardsReadingHasABar) {
  UseEntries({NewEntry("One", "a", '-', "r"), NewEntry("Two", "b", '-', "s"), NewEntry("Three", "c", '-', "t")});
  for (USHORT paint : {0, 1}) {
    SCOPED_TRACE(paint);
    PaintDay(ClientWindow, paint);
    // Both passes must note the places, and each must start the list afresh, or the second pass
    // would leave six. The places are counted in pixels down from the top of the text, without the
    // scroll offset.
    ASSERT_EQ(ReadingPlaces.size(), 3u);
    EXPECT_EQ(ReadingPlaces[0].Top, 0);
    EXPECT_EQ(ReadingPlaces[1].Top, 36);
    EXPECT_EQ(ReadingPlaces[2].Top, 72);
    EXPECT_EQ(ReadingPlaces[2].Bottom, 108);
  }
  // The recording was not cleared between the passes, so this counts both: none from measuring and
  // the background from painting.
  EXPECT_EQ(CallsNamed(hps, "WinFillRect").size(), 1u) << "no bar while no reading was moved to";
  // The second reading, with the text moved up 10 pixels: its bar runs from
  // its top (200 - 36 + 10) down to its end (200 - 72 + 10), 3 pixels wide.
  AttentionReading = 1;
  ScrollState.PixelOffset = 10;
  PmSeamClearRecordedCalls(hps);
  PaintDay(ClientWindow, 1);
  const std::vector<PmGpiCall> fills = CallsNamed(hps, "WinFillRect");
  // The first fill is the background and the second the bar. In the other order the background
  // would cover the bar.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1].a, CLR_BLUE);
  EXPECT_EQ(fills[1].rect.xLeft, 0);
  EXPECT_EQ(fills[1].rect.xRight, 3);
  EXPECT_EQ(fills[1].rect.yTop, 174);
  EXPECT_EQ(fills[1].rect.yBottom, 138);
  // Hit-testing a point of the window finds the reading drawn there.
  // Window row y shows the text 199 - y + 10 pixels from its top.
  EXPECT_EQ(ReadingAtY(199), 0) << "the top row, 10 pixels into the text";
  EXPECT_EQ(ReadingAtY(173), 1) << "the second reading's first row";
  EXPECT_EQ(ReadingAtY(174), 0) << "the first reading's last row";
  EXPECT_EQ(ReadingAtY(102), 2) << "the last reading's last row";
  EXPECT_EQ(ReadingAtY(101), -1) << "below the last reading";
}

// Without the recording space, WM_PAINT of the client draws with real
// fonts: the title in blue above the text in black.
TEST_F(PaintDayTest, RealPaintDrawsTheTitleBlueAboveTheBlackText) {
  // Taking the recording space away from the window makes its next paint use a real one. TearDown
  // still destroys hps afterwards.
  PmSeamUseRecordingPS(ClientWindow, NULLHANDLE);
  UseEntries({NewEntry("Daily Verse", "Let there be light, and there was light.", '-', "Genesis 1:3")});
  WinShowWindow(MainFrame, TRUE);
  QWidget* frame = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // The frame is looked up among the visible top-level widgets, so it has to be shown first.
    if (widget->isVisible()) frame = widget;
  }
  ASSERT_NE(frame, nullptr);
  // grab() renders the widget with its children at once, so the test need not wait for a paint
  // event from the event loop.
  const QImage image = frame->grab().toImage();
  int blueRow = -1, blackRow = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // The exact colours are wanted, so the blended pixels at the edges of letters do not count.
      // Image rows run downwards, unlike window coordinates, so a greater row is lower on the
      // screen.
      if (pixel == qRgb(0, 0, 255) && blueRow < 0) blueRow = y;
      // Black is looked for once blue has been found, so dark pixels above the title, such as
      // those of the frame, are passed over.
      if (pixel == qRgb(0, 0, 0) && blackRow < 0 && blueRow >= 0) blackRow = y;
    }
  }
  EXPECT_GE(blueRow, 0) << "the title is drawn in blue";
  EXPECT_GT(blackRow, blueRow) << "the text is drawn in black below it";
}

}  // namespace

TEST_F(PaintDayTest, AReadPlanDayCarriesTheMarkOnItsTitleLine) {
  struct Row {
    const char* name;
    SHORT planDay;
    USHORT dayRead;
    std::string title;
  };
  // The mark needs both a plan day and DayRead: a day not yet read and a reading with PlanDay -1
  // keep their plain title. The blank after \xFE also ends the hexadecimal escape in the literal.
  const Row rows[] = {
      {"readPlanDay", 5, 1, "Through the Bible \xFE read"},
      {"unreadPlanDay", 5, 0, "Through the Bible"},
      {"notAPlan", -1, 1, "Through the Bible"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PackageEntry* entry = NewEntry("Through the Bible", "Genesis 1", '~', "Gen 1");
    // NewEntry has no parameters for these two fields, so they are set before the reading goes
    // into the list and is painted.
    entry->PlanDay = row.planDay;
    entry->DayRead = row.dayRead;
    UseEntries({entry});
    PmSeamClearRecordedCalls(hps);
    PaintDay(ClientWindow, 1);
    const std::vector<DrawnLine> lines = DrawnLines(hps);
    // The mark is joined to the title and adds no line, so the count stays at three: title, text
    // and reference.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, row.title);
  }
}
