// SPDX-License-Identifier: GPL-2.0-or-later
// Fonts and text measuring with the installed DejaVu and Liberation faces:
// face matching, text boxes, character boxes, break extra and the public
// font list. "Times New Roman", "Arial" and "Courier New" are not installed;
// fontconfig draws them with the Liberation faces made with their widths.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pm/gpi.h"
#include "pm/win.h"
#include "support/win/recorder.h"

namespace {

// Holds one presentation space of a recorder window. Select sets its font, and TopRight and Width
// measure with whatever Select chose last, so the order of calls within a test matters.
class Fonts : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    hps = WinGetPS(CreateRecorder(HWND_DESKTOP));
    ASSERT_NE(hps, NULLHANDLE);
  }
  void TearDown() override {
    // The space is given back before the base takes down what the window depends on, the reverse
    // of the order in SetUp.
    WinReleasePS(hps);
    WinTestBase::TearDown();
  }

  // Makes face at size pixels (with the selection flags) the current font.
  LONG Select(const char* face, LONG size, USHORT selection = 0) {
    FATTRS attrs = {};
    attrs.usRecordLength = sizeof(FATTRS);
    attrs.fsSelection = selection;
    attrs.usCodePage = 850;
    attrs.lMaxBaselineExt = size;
    attrs.lAveCharWidth = size;
    attrs.fsFontUse = FATTR_FONTUSE_TRANSFORMABLE;
    // attrs starts zeroed and at most FACESIZE - 1 bytes are copied, so the name always ends in a
    // zero, even when it is cut short.
    std::strncpy(attrs.szFacename, face, FACESIZE - 1);
    const LONG result = GpiCreateLogFont(hps, nullptr, 1, &attrs);
    // The box is in 16.16 fixed point, so 18 pixels become 18 * 65536 = 1179648. An outline font
    // takes its size from this box, which is why it is set together with the font.
    const SIZEF box = {size << 16, size << 16};
    GpiSetCharBox(hps, &box);
    // Local id 1 is selected whatever the match result was, so a substituted face can be measured
    // as well. Each later Select reuses the same id.
    GpiSetCharSet(hps, 1);
    return result;
  }
  // Measured from a start at the origin, x is the width of the text and y the height of the box
  // above the baseline.
  POINTL TopRight(const std::string& text) {
    POINTL points[TXTBOX_COUNT] = {};
    EXPECT_TRUE(GpiQueryTextBox(hps, LONG(text.size()), text.c_str(), TXTBOX_COUNT, points));
    return points[TXTBOX_TOPRIGHT];
  }
  LONG Width(const std::string& text) { return TopRight(text).x; }

  HPS hps = 0;
};

TEST_F(Fonts, InstalledFacesMatchOthersAreSubstituted) {
  struct Row {
    const char* face;
    LONG result;
  };
  // Letter case does not matter, but the style word does. The well-known families take "Italic"
  // and not "Oblique", and their regular style is the family name alone, so "Arial Regular" falls
  // back to the default.
  const Row rows[] = {
      {"Liberation Serif", FONT_MATCH},
      {"liberation serif", FONT_MATCH},
      {"DejaVu Sans", FONT_MATCH},
      {"Liberation Serif Bold", FONT_MATCH},
      {"DejaVu Sans Bold Oblique", FONT_MATCH},
      {"Times New Roman", FONT_MATCH},
      {"times new roman bold italic", FONT_MATCH},
      {"Arial", FONT_MATCH},
      {"Arial Italic", FONT_MATCH},
      {"Courier New Bold", FONT_MATCH},
      {"Times New Roman Oblique", FONT_DEFAULT},
      {"Arial Regular", FONT_DEFAULT},
      // fontconfig draws these with DejaVu faces, not made with their widths.
      {"WarpSans", FONT_DEFAULT},
      {"Georgia", FONT_DEFAULT},
      // Made with Carlito's widths, and matched only where Carlito is installed.
      {"Calibri", QFontDatabase::hasFamily("Carlito") ? LONG(FONT_MATCH) : LONG(FONT_DEFAULT)},
      {"No Such Face At All", FONT_DEFAULT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    EXPECT_EQ(Select(row.face, 18), row.result);
    EXPECT_GT(Width("Genesis"), 0) << "a substitute still measures";
  }
}

TEST_F(Fonts, AWellKnownFaceDrawsWithTheFaceMadeWithItsWidths) {
  struct Row {
    const char* face;
    const char* drawnWith;
    USHORT selection;
  };
  // The third row asks for bold through the selection flag instead of the name, and must end up
  // with the same bold face as the row before it.
  const Row rows[] = {
      {"Times New Roman", "Liberation Serif", 0},
      {"Times New Roman Bold", "Liberation Serif Bold", 0},
      {"Times New Roman", "Liberation Serif Bold", FATTR_SEL_BOLD},
      {"Times New Roman Italic", "Liberation Serif Italic", 0},
      {"Arial", "Liberation Sans", 0},
      {"Arial Bold Italic", "Liberation Sans Bold Italic", 0},
      {"Courier New", "Liberation Mono", 0},
  };
  const std::string text = "In the beginning God created the heaven and the earth.";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    // Both faces are measured through the same space, so the expected box has to be taken before
    // the second Select replaces the font. Comparing the two boxes avoids writing down pixel
    // numbers.
    Select(row.drawnWith, 18);
    const POINTL expected = TopRight(text);
    Select(row.face, 18, row.selection);
    const POINTL drawn = TopRight(text);
    EXPECT_EQ(drawn.x, expected.x);
    EXPECT_EQ(drawn.y, expected.y);
  }
}

TEST_F(Fonts, TextBoxIsPositiveAndGrowsWithTheText) {
  for (const char* face : {"DejaVu Sans", "DejaVu Serif", "Liberation Serif", "Liberation Sans"}) {
    SCOPED_TRACE(face);
    Select(face, 18);
    POINTL points[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(hps, 2, "In", TXTBOX_COUNT, points));
    EXPECT_GT(points[TXTBOX_TOPRIGHT].x, 0);
    EXPECT_GT(points[TXTBOX_TOPRIGHT].y, 0);
    // The baseline lies at y = 0, so the part of the box below it has negative coordinates.
    EXPECT_LT(points[TXTBOX_BOTTOMLEFT].y, 0);
    // The concatenation point is where a following string would start. For this upright text it
    // lies at the right edge of the box.
    EXPECT_EQ(points[TXTBOX_CONCAT].x, points[TXTBOX_TOPRIGHT].x);
    EXPECT_LT(Width("In"), Width("In the"));
    EXPECT_LT(Width("In the"), Width("In the beginning"));
    // An empty string is valid input and measures zero; it is not an error.
    EXPECT_EQ(Width(""), 0);
  }
}

// Liberation Serif's ascender is 1825 and its descender 443 of 2048 units
// per em; at 18 pixels that is 16.04 and 3.89 pixels.
TEST_F(Fonts, AscentAndDescentFollowTheFontAtTheCharBox) {
  Select("Liberation Serif", 18);
  POINTL points[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(hps, 1, "A", TXTBOX_COUNT, points));
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].y, 16);
  // "A" has nothing below the baseline, yet the box reaches down to -4: its height comes from the
  // font's descender, 3.89 rounded, and not from the letters measured.
  EXPECT_EQ(points[TXTBOX_BOTTOMLEFT].y, -4);
  Select("Liberation Serif", 36);
  ASSERT_TRUE(GpiQueryTextBox(hps, 1, "A", TXTBOX_COUNT, points));
  // Twice the box gives 1825 * 36 / 2048 = 32.08, which rounds to 32.
  EXPECT_EQ(points[TXTBOX_TOPRIGHT].y, 32);
}

TEST_F(Fonts, CharBoxScalesTheWidth) {
  Select("DejaVu Serif", 18);
  const LONG small = Width("And God said, Let there be light");
  Select("DejaVu Serif", 36);
  const LONG large = Width("And God said, Let there be light");
  // Both widths are whole pixels, and doubling the small one doubles its rounding error too, so an
  // exact factor of two cannot be expected.
  EXPECT_NEAR(large, 2 * small, 4);
}

TEST_F(Fonts, AStringIsAsWideAsItsCharactersWithoutKerning) {
  Select("Liberation Serif", 18);
  // "AV" and "To" are kerned pairs; measured and drawn alike they are not kerned.
  for (const char* pair : {"AV", "To", "ab"}) {
    SCOPED_TRACE(pair);
    const LONG first = Width(std::string(1, pair[0]));
    const LONG second = Width(std::string(1, pair[1]));
    // Each width is rounded by itself, so the sum can be one pixel off: two letters of 10.4 pixels
    // give 10 + 10 = 20, while the pair gives 20.8, rounded to 21.
    EXPECT_NEAR(Width(pair), first + second, 1);
  }
}

TEST_F(Fonts, BreakExtraWidensEveryBlank) {
  Select("Liberation Sans", 18);
  const std::string line = "In the beginning God created";  // four blanks
  const LONG plain = Width(line);
  const LONG word = Width("beginning");
  ASSERT_TRUE(GpiSetCharBreakExtra(hps, MAKEFIXED(3, 0)));
  // The extra is added once for each blank: 4 * 3 = 12 pixels.
  EXPECT_EQ(Width(line), plain + 12);
  EXPECT_EQ(Width("beginning"), word) << "a word without blanks keeps its width";
  // A fraction of 0x8000 is half of 65536, so each blank grows by half a pixel and the four
  // together by 2. Rounding every blank separately would give another sum.
  GpiSetCharBreakExtra(hps, MAKEFIXED(0, 0x8000));
  EXPECT_EQ(Width(line), plain + 2);
  GpiSetCharBreakExtra(hps, 0);
  // Zero brings back the plain width, which shows that each setting replaces the one before and
  // does not add to it.
  EXPECT_EQ(Width(line), plain);
}

TEST_F(Fonts, BoldSelectionWidensTheText) {
  Select("Liberation Serif", 18);
  const LONG regular = Width("Daily Readings");
  // The face name stays the same, so the flag alone has to lead to the wider bold face.
  Select("Liberation Serif", 18, FATTR_SEL_BOLD);
  EXPECT_GT(Width("Daily Readings"), regular);
}

TEST_F(Fonts, CodePage850TextIsConverted) {
  Select("DejaVu Sans", 18);
  // 0x82 is e acute in code page 850: as wide as the letter, not as a
  // replacement mark.
  const std::string accented = "\x82";
  EXPECT_GT(Width(accented), 0);
  EXPECT_NEAR(Width(accented), Width("e"), 1);
}

TEST_F(Fonts, MeasuringGoesOnInTheNextConnection) {
  Select("Liberation Serif", 18);
  const LONG before = Width("Selah");
  // The queue goes before the connection it belongs to. The new handles are stored in the base's
  // members, so later users of hab_ and hmq_ meet the live connection.
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  // hps still comes from before the restart and is used on purpose, without a new Select, to
  // measure with the old font.
  EXPECT_EQ(Width("Selah"), before) << "fonts outlive the application that made them";
  // None of these four characters occurs in "Selah", so a width remembered from the earlier
  // measuring cannot answer for them.
  EXPECT_GT(Width("xyzQ"), 0) << "and measure characters not met before";
  // The new connection needs the recorder class registered again before CreateRecorder can make a
  // window in it.
  ASSERT_TRUE(RegisterRecorderClass(hab_));
  WinReleasePS(hps);
  hps = WinGetPS(CreateRecorder(HWND_DESKTOP));
  Select("Liberation Serif", 18);
  EXPECT_EQ(Width("Selah"), before);
}

// Adds the public font list to the Fonts fixture, so that a listed name can be passed to Select on
// the same space.
class FontList : public Fonts {
 protected:
  // Asks twice. With a count of 0 the call stores nothing and returns how many fonts were left
  // out, which is the total; with a count of that total it fills the vector and leaves out none.
  std::vector<FONTMETRICS> All() {
    LONG count = 0;
    const LONG total = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr);
    // An error comes back negative, and converted to size_t it would ask for an enormous vector,
    // so it is raised to 0 first.
    std::vector<FONTMETRICS> fonts(size_t(std::max<LONG>(total, 0)));
    count = total;
    EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), fonts.data()), 0);
    EXPECT_EQ(count, total);
    return fonts;
  }
  // Compares exactly, letter case included, and returns the first match or null. The pointer leads
  // into fonts, so it is valid only while that vector lives and keeps its storage.
  static const FONTMETRICS* Named(const std::vector<FONTMETRICS>& fonts, const char* face) {
    auto found = std::find_if(fonts.begin(), fonts.end(),
                              [&](const FONTMETRICS& fm) { return std::strcmp(fm.szFacename, face) == 0; });
    return found == fonts.end() ? nullptr : &*found;
  }
};

TEST_F(FontList, NamesFacesAsThePlatformDoes) {
  const std::vector<FONTMETRICS> fonts = All();
  struct Row {
    const char* face;
    const char* family;
    USHORT selection;
  };
  const Row rows[] = {
      {"Liberation Serif", "Liberation Serif", 0},
      {"Liberation Serif Bold", "Liberation Serif", FM_SEL_BOLD},
      {"Liberation Serif Italic", "Liberation Serif", FM_SEL_ITALIC},
      {"Liberation Serif Bold Italic", "Liberation Serif", FM_SEL_BOLD | FM_SEL_ITALIC},
      {"DejaVu Sans", "DejaVu Sans", 0},
      {"DejaVu Sans Bold Oblique", "DejaVu Sans", FM_SEL_BOLD | FM_SEL_ITALIC},
      {"Times New Roman", "Times New Roman", 0},
      {"Times New Roman Bold", "Times New Roman", FM_SEL_BOLD},
      {"Times New Roman Italic", "Times New Roman", FM_SEL_ITALIC},
      {"Times New Roman Bold Italic", "Times New Roman", FM_SEL_BOLD | FM_SEL_ITALIC},
      {"Arial", "Arial", 0},
      {"Arial Bold", "Arial", FM_SEL_BOLD},
      {"Arial Italic", "Arial", FM_SEL_ITALIC},
      {"Arial Bold Italic", "Arial", FM_SEL_BOLD | FM_SEL_ITALIC},
      {"Courier New", "Courier New", 0},
      {"Courier New Bold", "Courier New", FM_SEL_BOLD},
      {"Courier New Italic", "Courier New", FM_SEL_ITALIC},
      {"Courier New Bold Italic", "Courier New", FM_SEL_BOLD | FM_SEL_ITALIC},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    const FONTMETRICS* fm = Named(fonts, row.face);
    ASSERT_NE(fm, nullptr);
    EXPECT_STREQ(fm->szFamilyname, row.family);
    // The flags are compared as a whole, so a regular face must carry none, and an oblique face is
    // marked with the italic flag.
    EXPECT_EQ(fm->fsSelection, row.selection);
    EXPECT_EQ(fm->usCodePage, 850);
    EXPECT_GT(fm->lEmHeight, 0);
    EXPECT_GT(fm->lMaxAscender, 0);
    EXPECT_GT(fm->lMaxBaselineExt, fm->lMaxAscender);
    EXPECT_GT(fm->lAveCharWidth, 0);
    EXPECT_EQ(fm->fsDefn & FM_DEFN_OUTLINE, FM_DEFN_OUTLINE);
  }
  for (const char* face : {"Liberation Serif Regular", "Times New Roman Regular", "Arial Regular"}) {
    EXPECT_EQ(Named(fonts, face), nullptr) << "the regular style is the family alone: " << face;
  }
  for (const char* face : {"WarpSans", "Georgia", "Arial Oblique", "Courier New Oblique"}) {
    EXPECT_EQ(Named(fonts, face), nullptr) << face << " is not listed";
  }
  // The comparison works in both directions: Calibri must be listed where Carlito is installed and
  // absent where it is not.
  EXPECT_EQ(Named(fonts, "Calibri") != nullptr, QFontDatabase::hasFamily("Carlito"))
      << "Calibri is listed only where the face made with its widths is installed";
  for (const FONTMETRICS& fm : fonts) {
    // Named returns the first record with a name, so a second record of the same name would get
    // the address of the earlier one and fail here.
    EXPECT_EQ(Named(fonts, fm.szFacename), &fm) << fm.szFacename << " is listed once";
  }
}

TEST_F(FontList, AWellKnownFaceHasTheMetricsOfTheFaceItDrawsWith) {
  const std::vector<FONTMETRICS> fonts = All();
  const std::pair<const char*, const char*> rows[] = {
      {"Times New Roman", "Liberation Serif"},
      {"Times New Roman Bold Italic", "Liberation Serif Bold Italic"},
      {"Arial", "Liberation Sans"},
      {"Courier New Bold", "Liberation Mono Bold"},
  };
  for (const auto& [face, drawnWith] : rows) {
    SCOPED_TRACE(face);
    const FONTMETRICS* listed = Named(fonts, face);
    const FONTMETRICS* installed = Named(fonts, drawnWith);
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(listed->lAveCharWidth, installed->lAveCharWidth);
    EXPECT_EQ(listed->lMaxCharInc, installed->lMaxCharInc);
    EXPECT_EQ(listed->lMaxAscender, installed->lMaxAscender);
    EXPECT_EQ(listed->lMaxDescender, installed->lMaxDescender);
    // The metrics agree, but the match number must differ, so that the two names can be told
    // apart.
    EXPECT_NE(listed->lMatch, installed->lMatch) << "a record of its own";
  }
}

// Ties the list to font creation: every name the query hands out must be accepted as a real match,
// never as a substitute.
TEST_F(FontList, ListedFacesMatchWhenAskedFor) {
  for (const FONTMETRICS& fm : All()) {
    SCOPED_TRACE(fm.szFacename);
    EXPECT_EQ(Select(fm.szFacename, 18), FONT_MATCH);
  }
}

TEST_F(FontList, CountAndFillProtocol) {
  const LONG total = LONG(All().size());
  ASSERT_GT(total, 2);

  std::vector<FONTMETRICS> two(2);
  LONG count = 2;
  // count goes in as the room in the buffer and comes back as the number of records stored, while
  // the return value counts those that did not fit. With 20 fonts and room for 2 it would be 18.
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), two.data()), total - 2);
  EXPECT_EQ(count, 2);
  EXPECT_NE(two[1].szFacename[0], '\0');

  count = total + 5;
  std::vector<FONTMETRICS> more(size_t(total + 5));
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), more.data()), 0);
  // With more room than fonts, count is lowered to the number actually stored.
  EXPECT_EQ(count, total);

  count = 0;
  // A face name narrows the query and ignores letter case. With count at 0 no record is wanted, so
  // a null buffer is allowed and the result is the number of matches.
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, "liberation serif bold", &count, sizeof(FONTMETRICS), nullptr), 1);
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, "No Such Face", &count, sizeof(FONTMETRICS), nullptr), 0);
  EXPECT_EQ(GpiQueryFonts(hps, QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr), 0);
}

TEST_F(FontList, ShortRecordsCopyOnlyTheirLength) {
  // Records of 2 * FACESIZE bytes hold the two names and nothing after them.
  constexpr LONG Short = 2 * FACESIZE;
  // The one byte after the three records is a marker. It keeps 0xEE only if the last record stops
  // at its asked length.
  std::vector<unsigned char> buffer(3 * Short + 1, 0xEE);
  LONG count = 3;
  GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, Short, reinterpret_cast<FONTMETRICS*>(buffer.data()));
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) {
    // Records follow one another at the asked length, not at sizeof(FONTMETRICS), so record i
    // starts at i * Short. The family name fills its first FACESIZE bytes and the face name comes
    // next.
    const char* record = reinterpret_cast<const char*>(buffer.data() + i * Short);
    EXPECT_NE(record[FACESIZE], '\0') << "record " << i << " has its face name";
  }
  EXPECT_EQ(buffer[3 * Short], 0xEE) << "nothing written past the last record";
}

// The error value is distinct from a count of remaining fonts, so a caller can tell a refused call
// from an empty list.
TEST_F(FontList, BadArgumentsGiveAltError) {
  LONG count = -1;
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, nullptr, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
  // A valid count is set again so that the negative record length is what gets refused next. In
  // the call after that, a null buffer is an error because one record is asked for.
  count = 1;
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, -4, nullptr), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryFonts(0x7fffffff, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
}

}  // namespace
