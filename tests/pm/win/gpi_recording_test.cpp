// SPDX-License-Identifier: GPL-2.0-or-later
// The recording presentation space: it measures with the metrics a test
// gives and logs every call with its numbers, so program code can be
// checked against exact positions.
#include <gtest/gtest.h>

#include <cstring>

#include "pm/gpi.h"
#include "pm/win.h"
#include "seams/seam.h"

namespace {

// Every character 10 pixels wide, a blank 5; 'W' as wide as the box is high,
// and 1 more in a bold font, so a test sees the box and the selection.
LONG FixedAdvance(unsigned char c, LONG boxHeight, USHORT selection) {
  if (c == ' ') return 5;
  // With a box of 18 a plain 'W' advances 18 and a bold one 19, so one measured width tells both
  // which box and which font were in force.
  if (c == 'W') return boxHeight + ((selection & FATTR_SEL_BOLD) ? 1 : 0);
  return 10;
}

// Each test gets a recording space of its own. TearDown destroys it and also empties the list of
// installed faces, because that list is set without a space handle and would otherwise carry over
// into the next test.
class RecordingPS : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second and third callbacks give the height above and the depth below the baseline. A box
    // of 18 gives 18 and 18 / 4 = 4 by integer division; without a positive box they give 12 and
    // 3, the numbers seen by the tests that set no box.
    hps = PmSeamCreateRecordingPS(
        {FixedAdvance, [](LONG box) { return box > 0 ? box : 12; }, [](LONG box) { return box > 0 ? box / 4 : 3; }});
  }
  void TearDown() override {
    PmSeamDestroyRecordingPS(hps);
    PmSeamSetInstalledFaces({});
  }
  const std::vector<PmGpiCall>& Calls() { return PmSeamRecordedCalls(hps); }

  HPS hps = 0;
};

TEST_F(RecordingPS, TextBoxOfFixedMetrics) {
  struct Row {
    const char* name;
    const char* text;
    LONG count;
    FIXED extra;
    LONG width;
  };
  // The widths follow from FixedAdvance: "ab c" is 10 + 10 + 5 + 10 = 35. MAKEFIXED(2, 0x8000) is
  // 2.5, so "a b c" is 30 for the letters, 10 for the blanks and 2 * 2.5 extra, 45 in all. In the
  // last row the count of 1 takes in the terminating NUL, which is neither a blank nor 'W' and so
  // measures 10.
  const Row rows[] = {
      {"empty", "", 0, 0, 0},
      {"one character", "a", 1, 0, 10},
      {"word and blank", "ab c", 4, 0, 35},
      {"only the counted characters", "abcdef", 2, 0, 20},
      {"break extra on every blank", "a b c", 5, MAKEFIXED(2, 0x8000), 45},
      {"break extra without blanks", "abc", 3, MAKEFIXED(7, 0), 30},
      {"terminator counted as a character", "", 1, 0, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set for each row, zero included, because the rows share one space and the extra of the row
    // before would still be in force.
    GpiSetCharBreakExtra(hps, row.extra);
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(hps, row.count, row.text, TXTBOX_COUNT, box));
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, row.width);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].y, 12);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].x, 0);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, 12);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].x, 0);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -3);
    EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].x, row.width);
    EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].y, -3);
    // The concatenation point is where a following string would start: at the full width, but on
    // the baseline, hence y 0 and not 12 or -3.
    EXPECT_EQ(box[TXTBOX_CONCAT].x, row.width);
    EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
  }
}

TEST_F(RecordingPS, FewerPointsFillOnlyThose) {
  // The third point holds -7, a value the metrics cannot produce here, so a write past the two
  // requested points would show. The test relies on the top left and bottom left corners being the
  // first two points.
  POINTL box[3] = {{-1, -1}, {-1, -1}, {-7, -7}};
  ASSERT_TRUE(GpiQueryTextBox(hps, 2, "ab", 2, box));
  EXPECT_EQ(box[TXTBOX_TOPLEFT].y, 12);
  EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -3);
  EXPECT_EQ(box[2].x, -7);  // not asked for, left alone
}

TEST_F(RecordingPS, CharBoxAndSelectionReachTheMetrics) {
  FATTRS attrs = {};
  attrs.usRecordLength = sizeof(FATTRS);
  attrs.fsSelection = FATTR_SEL_BOLD;
  std::strcpy(attrs.szFacename, "Some Face");
  ASSERT_NE(GpiCreateLogFont(hps, nullptr, 1, &attrs), GPI_ERROR);
  SIZEF box = {MAKEFIXED(18, 0), MAKEFIXED(18, 0)};
  GpiSetCharBox(hps, &box);
  POINTL points[TXTBOX_COUNT];

  // Creating the font under identifier 1 does not select it. The 'W' is therefore still measured
  // with the default font, 18 wide, and becomes 19 only after GpiSetCharSet.
  GpiQueryTextBox(hps, 1, "W", TXTBOX_COUNT, points);
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].x, 18) << "the default font is not bold";
  ASSERT_TRUE(GpiSetCharSet(hps, 1));
  GpiQueryTextBox(hps, 1, "W", TXTBOX_COUNT, points);
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].x, 19);
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].y, 18);
  // The depth is 18 / 4, cut to 4 by integer division, and negative because it lies below the
  // baseline.
  EXPECT_EQ(points[TXTBOX_BOTTOMLEFT].y, -4);
}

TEST_F(RecordingPS, LogsEveryCallWithItsNumbers) {
  // Height and width differ by one, 18 and 17, so that a log entry with the two fields swapped
  // would fail.
  FATTRS attrs = {};
  attrs.usRecordLength = sizeof(FATTRS);
  attrs.fsSelection = FATTR_SEL_ITALIC;
  attrs.usCodePage = 850;
  attrs.lMaxBaselineExt = 18;
  attrs.lAveCharWidth = 17;
  std::strcpy(attrs.szFacename, "Quill Face");
  const SIZEF box = {MAKEFIXED(18, 0), MAKEFIXED(18, 0)};
  const POINTL start = {4, 100};
  POINTL points[TXTBOX_COUNT];

  // The checks below go by position in the log, so a call added or moved here shifts their
  // indexes. The break extra comes after the text box query on purpose: the query must log the
  // bare width, the string the extra.
  GpiSetColor(hps, CLR_BLUE);
  GpiCreateLogFont(hps, nullptr, 1, &attrs);
  GpiSetCharBox(hps, &box);
  GpiSetCharSet(hps, 1);
  GpiQueryTextBox(hps, 3, "a b", TXTBOX_COUNT, points);
  GpiSetCharBreakExtra(hps, 0x30000);
  GpiMove(hps, &start);
  GpiCharString(hps, 3, "a b");

  const std::vector<PmGpiCall>& calls = Calls();
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].call, "GpiSetColor");
  EXPECT_EQ(calls[0].a, CLR_BLUE);
  EXPECT_EQ(calls[1].call, "GpiCreateLogFont");
  EXPECT_EQ(calls[1].a, 1);
  EXPECT_EQ(calls[1].b, FONT_DEFAULT);
  EXPECT_EQ(calls[1].c, 18);
  EXPECT_EQ(calls[1].d, 17);
  EXPECT_EQ(calls[1].text, "Quill Face");
  EXPECT_EQ(calls[1].selection, FATTR_SEL_ITALIC);
  EXPECT_EQ(calls[1].codepage, 850);
  // The whole structure is compared byte for byte, which also covers the fields that have no check
  // of their own above.
  EXPECT_EQ(std::memcmp(&calls[1].attrs, &attrs, sizeof attrs), 0);
  EXPECT_EQ(calls[2].call, "GpiSetCharBox");
  EXPECT_EQ(calls[2].a, MAKEFIXED(18, 0));
  EXPECT_EQ(calls[2].b, MAKEFIXED(18, 0));
  EXPECT_EQ(calls[3].call, "GpiSetCharSet");
  EXPECT_EQ(calls[3].a, 1);
  EXPECT_EQ(calls[4].call, "GpiQueryTextBox");
  // The width of "a b" without break extra, 10 + 5 + 10 = 25, since the extra is set after this
  // query.
  EXPECT_EQ(calls[4].a, 25);
  EXPECT_EQ(calls[4].b, 18);
  EXPECT_EQ(calls[4].c, 3);
  EXPECT_EQ(calls[4].text, "a b");
  EXPECT_EQ(calls[5].call, "GpiSetCharBreakExtra");
  EXPECT_EQ(calls[5].a, 0x30000);
  EXPECT_EQ(calls[6].call, "GpiMove");
  EXPECT_EQ(calls[6].a, 4);
  EXPECT_EQ(calls[6].b, 100);
  EXPECT_EQ(calls[7].call, "GpiCharString");
  // The string is logged at the point where it starts, the 4 and 100 of the move before it, not
  // where it ends. Colour, break extra and font selection are logged as they stood at the call.
  EXPECT_EQ(calls[7].a, 4);
  EXPECT_EQ(calls[7].b, 100);
  EXPECT_EQ(calls[7].c, CLR_BLUE);
  EXPECT_EQ(calls[7].d, 0x30000);
  EXPECT_EQ(calls[7].text, "a b");
  EXPECT_EQ(calls[7].selection, FATTR_SEL_ITALIC);

  PmSeamClearRecordedCalls(hps);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(RecordingPS, CharStringMovesThePositionByTheWidth) {
  const POINTL start = {7, 30};
  GpiMove(hps, &start);
  GpiSetCharBreakExtra(hps, MAKEFIXED(4, 0));
  EXPECT_EQ(GpiCharString(hps, 4, "ab c"), GPI_OK);
  POINTL now;
  ASSERT_TRUE(GpiQueryCurrentPosition(hps, &now));
  // The start 7, the width 35 of "ab c", and 4 extra for its one blank make 46. The y coordinate
  // stays as it was.
  EXPECT_EQ(now.x, 7 + 35 + 4);
  EXPECT_EQ(now.y, 30);
}

TEST_F(RecordingPS, InstalledFacesDecideTheMatch) {
  PmSeamSetInstalledFaces({"Liberation Serif", "WarpSans"});
  struct Row {
    const char* face;
    LONG result;
  };
  // A face matches by its whole name in any letter case. "Liberation" is merely the beginning of
  // an installed name and gets the default font, as does an empty name.
  const Row rows[] = {
      {"Liberation Serif", FONT_MATCH},  {"liberation SERIF", FONT_MATCH}, {"WarpSans", FONT_MATCH},
      {"Times New Roman", FONT_DEFAULT}, {"Liberation", FONT_DEFAULT},     {"", FONT_DEFAULT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    FATTRS attrs = {};
    std::strcpy(attrs.szFacename, row.face);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &attrs), row.result);
  }
}

TEST_F(RecordingPS, UnterminatedFaceNameIsReadWithinItsField) {
  FATTRS attrs = {};
  // Fills the field to its last byte and leaves no terminator. The bytes of 0x4242 are the letter
  // B, so a read that ran on would show in the logged name.
  std::memset(attrs.szFacename, 'A', FACESIZE);
  attrs.idRegistry = 0x4242;  // what follows the field must not be read as part of the name
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &attrs), FONT_DEFAULT);
  EXPECT_EQ(Calls().back().text, std::string(FACESIZE, 'A'));
}

TEST_F(RecordingPS, BadArgumentsFailWithoutEffect) {
  FATTRS attrs = {};
  POINTL points[TXTBOX_COUNT];
  const POINTL start = {1, 2};
  // Identifiers 0 and 255 are refused for a new font, as are missing attributes. Selecting
  // LCID_DEFAULT still succeeds below, since that goes back to the default font.
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 0, &attrs), GPI_ERROR);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 255, &attrs), GPI_ERROR);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, nullptr), GPI_ERROR);
  EXPECT_FALSE(GpiSetCharSet(hps, 2)) << "no font under identifier 2";
  EXPECT_TRUE(GpiSetCharSet(hps, LCID_DEFAULT));
  EXPECT_FALSE(GpiQueryTextBox(hps, -1, "a", TXTBOX_COUNT, points));
  EXPECT_FALSE(GpiQueryTextBox(hps, 1, nullptr, TXTBOX_COUNT, points));
  EXPECT_EQ(GpiCharString(hps, -1, "a"), GPI_ERROR);
  EXPECT_FALSE(GpiSetColor(hps, 16));
  EXPECT_FALSE(GpiSetColor(hps, CLR_ERROR));
  // Neither refused colour may have been stored, so the query still gives the default.
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);

  // With a handle that names no space, each call reports failure by its own value: FALSE,
  // CLR_ERROR or GPI_ERROR.
  const HPS stale = 0x7fffffff;
  EXPECT_FALSE(GpiMove(stale, &start));
  EXPECT_FALSE(GpiSetColor(stale, CLR_BLUE));
  EXPECT_EQ(GpiQueryColor(stale), CLR_ERROR);
  EXPECT_EQ(GpiCharString(stale, 1, "a"), GPI_ERROR);
}

TEST_F(RecordingPS, AFontMadeAgainUnderTheSameIdReplacesTheFirst) {
  FATTRS attrs = {};
  GpiCreateLogFont(hps, nullptr, 1, &attrs);
  GpiSetCharSet(hps, 1);
  SIZEF box = {MAKEFIXED(20, 0), MAKEFIXED(20, 0)};
  GpiSetCharBox(hps, &box);
  // The font under identifier 1 is already selected when it is made again as bold. The new
  // attributes must take effect without another GpiSetCharSet, so the 'W' goes from 20 to 21.
  attrs.fsSelection = FATTR_SEL_BOLD;
  EXPECT_NE(GpiCreateLogFont(hps, nullptr, 1, &attrs), GPI_ERROR);
  POINTL points[TXTBOX_COUNT];
  GpiQueryTextBox(hps, 1, "W", TXTBOX_COUNT, points);
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].x, 21) << "the current font is now the bold one";
  EXPECT_TRUE(GpiDeleteSetId(hps, 1));
  GpiQueryTextBox(hps, 1, "W", TXTBOX_COUNT, points);
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].x, 20) << "deleting the current font falls back to the default";
  EXPECT_FALSE(GpiDeleteSetId(hps, 1));
}

TEST_F(RecordingPS, HandedOutForAWindowWithFreshAttributes) {
  const HWND hwnd = 0x4711;  // no window is needed to hand out a recording space
  PmSeamUseRecordingPS(hwnd, hps);
  // Colour and position are changed first so that WinBeginPaint has something to reset. The log is
  // then cleared, which makes the paint its first entry.
  GpiSetColor(hps, CLR_RED);
  const POINTL start = {50, 60};
  GpiMove(hps, &start);
  PmSeamClearRecordedCalls(hps);

  RECTL area = {1, 2, 3, 4};
  EXPECT_EQ(WinBeginPaint(hwnd, NULLHANDLE, &area), hps);
  EXPECT_EQ(area.xLeft, 0);
  EXPECT_EQ(area.yBottom, 0);
  EXPECT_EQ(area.xRight, 0);
  EXPECT_EQ(area.yTop, 0) << "outside a widget paint there is nothing to paint";
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
  POINTL now;
  GpiQueryCurrentPosition(hps, &now);
  EXPECT_EQ(now.x, 0);
  EXPECT_TRUE(WinEndPaint(hps));
  EXPECT_EQ(WinGetPS(hwnd), hps);
  EXPECT_TRUE(WinReleasePS(hps));

  const std::vector<PmGpiCall>& calls = Calls();
  // Four entries, although the colour and the position were queried in between: those two queries
  // are not logged.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].call, "WinBeginPaint");
  EXPECT_EQ(calls[1].call, "WinEndPaint");
  EXPECT_EQ(calls[2].call, "WinGetPS");
  EXPECT_EQ(calls[3].call, "WinReleasePS");
  EXPECT_TRUE(GpiSetColor(hps, CLR_BLUE)) << "ending the paint keeps the recording space";

  // A null handle undoes the registration for this window, so both ways of getting a space now
  // fail.
  PmSeamUseRecordingPS(hwnd, NULLHANDLE);
  EXPECT_EQ(WinGetPS(hwnd), NULLHANDLE) << "without it, a handle that is no window gets nothing";
  EXPECT_EQ(WinBeginPaint(hwnd, NULLHANDLE, &area), NULLHANDLE);
}

}  // namespace
