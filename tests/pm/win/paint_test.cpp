// SPDX-License-Identifier: GPL-2.0-or-later
// Painting: WinBeginPaint inside and outside a widget paint, WinFillRect,
// and text drawn at its baseline with the break extra, checked on the
// pixels of an image painted the way the window core paints a widget: the
// paint of a window is bracketed by PmBeginWidgetPaint/PmEndWidgetPaint.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstring>

#include "pm/gpi.h"
#include "pm/win.h"
#include "support/win/recorder.h"
#include "win/gpi_space.h"
#include "win/internal.h"

namespace {

// Window and image share one size, so a window unit is one pixel. Window rows count from the
// bottom: y 0 is image row 99, and y 30 is image row 69.
constexpr int ImageWidth = 300;
constexpr int ImageHeight = 100;

// The columns and rows (Qt's, top-left origin) that hold ink of a colour.
struct Ink {
  // All four stay at -1 when the colour is absent, which is what the tests for "nothing drawn"
  // look at.
  int left = -1, right = -1, top = -1, bottom = -1;
};

// Counts exact matches only, so blended pixels at the edges of smoothed glyphs are not ink. Rows
// are scanned from the top, so the first hit fixes top and the last one leaves bottom; left and
// right need comparing because each row starts anew.
Ink InkOf(const QImage& image, QRgb color) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != color) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

// A test begins a paint, draws through the presentation space, ends it with WinEndPaint and then
// calls Finished before looking at pixels. The painter outlives the single paint, so it stands in
// for the one a widget would open.
class Paint : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    window = CreateRecorder(HWND_DESKTOP, 1, 0, 0, 0, 0, ImageWidth, ImageHeight);
    // Without an alpha channel every pixel reads as opaque, so it compares directly with a qRgb
    // value.
    image = QImage(ImageWidth, ImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    painter = std::make_unique<QPainter>(&image);
  }
  void TearDown() override {
    // The window was handed a bare pointer to the painter, so the widget paint ends before the
    // painter goes. This also runs after tests that never began a widget paint, already ended it,
    // or destroyed the window.
    PmEndWidgetPaint(window);
    painter.reset();
    WinTestBase::TearDown();
  }
  // Begins a paint of the window as its widget paint would, for dirty.
  HPS BeginPaint(const QRect& dirty, RECTL* area) {
    // The painter and the dirty area have to be in place first, because WinBeginPaint takes both
    // from the widget paint in progress.
    PmBeginWidgetPaint(window, painter.get(), dirty);
    return WinBeginPaint(window, NULLHANDLE, area);
  }
  // Draws text in black, Liberation Sans 20 pixels, from (x, y) with the extra.
  void DrawText(HPS hps, LONG x, LONG y, const char* text, FIXED extra = 0) {
    FATTRS attrs = {};
    std::strcpy(attrs.szFacename, "Liberation Sans");
    // The font is made under the local id 1, and GpiSetCharSet below selects it by that id.
    GpiCreateLogFont(hps, nullptr, 1, &attrs);
    const SIZEF box = {MAKEFIXED(20, 0), MAKEFIXED(20, 0)};
    GpiSetCharBox(hps, &box);
    GpiSetCharSet(hps, 1);
    GpiSetColor(hps, CLR_BLACK);
    // Set on every call, so the default of 0 clears an extra left by an earlier call on the same
    // space.
    GpiSetCharBreakExtra(hps, extra);
    const POINTL start = {x, y};
    GpiMove(hps, &start);
    GpiCharString(hps, LONG(std::strlen(text)), text);
  }
  // Ends the painter so that the drawing is complete before pixels are read. Once it has run,
  // tests may read the image member directly.
  QImage Finished() {
    painter->end();
    return image;
  }

  HWND window = 0;
  QImage image;
  std::unique_ptr<QPainter> painter;
};

// The QRect covers columns 10 to 39 and rows 20 to 59. The right and top edges of a RECTL lie just
// outside the area, so xRight is 40, yTop is 100 - 20 = 80 and yBottom is 100 - 60 = 40.
TEST_F(Paint, AreaToPaintIsTheDirtyRectangleFromTheBottom) {
  RECTL area;
  const HPS hps = BeginPaint(QRect(10, 20, 30, 40), &area);
  ASSERT_NE(hps, NULLHANDLE);
  EXPECT_EQ(area.xLeft, 10);
  EXPECT_EQ(area.xRight, 40);
  EXPECT_EQ(area.yTop, ImageHeight - 20);
  EXPECT_EQ(area.yBottom, ImageHeight - 60);
  EXPECT_TRUE(WinEndPaint(hps));
  EXPECT_FALSE(WinEndPaint(hps)) << "an ended presentation space is gone";
}

TEST_F(Paint, FillRectFillsTheFlippedArea) {
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  // Left, bottom, right, top: ten columns and five rows, with the right and top edges left out.
  // The ink is therefore columns 0 to 9 and image rows 95 to 99.
  const RECTL bottomLeft = {0, 0, 10, 5};
  EXPECT_TRUE(WinFillRect(hps, &bottomLeft, CLR_BLUE));
  // Left exceeds right and bottom exceeds top. The call still succeeds, but no pixel changes.
  const RECTL inverted = {50, 50, 40, 40};
  EXPECT_TRUE(WinFillRect(hps, &inverted, CLR_RED));
  EXPECT_FALSE(WinFillRect(hps, &bottomLeft, 99)) << "no such colour";
  WinEndPaint(hps);
  const Ink blue = InkOf(Finished(), qRgb(0, 0, 255));
  EXPECT_EQ(blue.left, 0);
  EXPECT_EQ(blue.right, 9);
  EXPECT_EQ(blue.top, ImageHeight - 5);
  EXPECT_EQ(blue.bottom, ImageHeight - 1);
  EXPECT_EQ(InkOf(image, qRgb(255, 0, 0)).left, -1) << "an inverted rectangle fills nothing";
}

// The page of a window is the platform's white sheet with black ink under
// any desktop palette, so white text vanishes into it and black text reads.
struct SchemeCase {
  // Becomes the suffix of the test's name, so it must be unique and free of blanks and
  // punctuation.
  const char* name;
  QPalette palette;
};

// Base and Text are set apart from the page's white and black, so a page or ink taken from the
// palette would fail the test. The constructor's second colour becomes QPalette::Window, the one
// the dialog background is compared with.
QPalette DarkPalette() {
  QPalette dark(QColor(0x31, 0x36, 0x3b), QColor(0x2a, 0x2e, 0x32));
  dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
  dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
  dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
  return dark;
}

class WindowScheme : public Paint, public ::testing::WithParamInterface<SchemeCase> {
 protected:
  void SetUp() override {
    Paint::SetUp();
    saved = QGuiApplication::palette();
    // The palette belongs to the whole application, so the old one is saved first and put back in
    // TearDown; otherwise it would carry over into later tests.
    QGuiApplication::setPalette(GetParam().palette);
  }
  void TearDown() override {
    QGuiApplication::setPalette(saved);
    Paint::TearDown();
  }
  QPalette saved;
};

TEST_P(WindowScheme, PageIsWhiteAndItsInkBlack) {
  // The image starts out white, so a fill that did nothing would pass unnoticed. On red, white at
  // all four edges proves that the fill reached them.
  image.fill(Qt::red);
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  EXPECT_TRUE(WinFillRect(hps, &area, SYSCLR_WINDOW));
  DrawText(hps, 10, 30, "Ink");
  WinEndPaint(hps);
  const Ink page = InkOf(Finished(), qRgb(255, 255, 255));
  EXPECT_EQ(page.left, 0);
  EXPECT_EQ(page.right, ImageWidth - 1);
  EXPECT_EQ(page.top, 0);
  EXPECT_EQ(page.bottom, ImageHeight - 1);
  EXPECT_GE(InkOf(image, qRgb(0, 0, 0)).left, 10) << "CLR_BLACK is black ink";
  for (LONG index : {SYSCLR_WINDOW, CLR_BACKGROUND, CLR_WHITE}) {
    QColor color;
    ASSERT_TRUE(PmColorOfIndex(index, &color));
    EXPECT_EQ(color.rgb(), qRgb(255, 255, 255)) << "colour " << index;
  }
  for (LONG index : {SYSCLR_WINDOWTEXT, CLR_DEFAULT, CLR_BLACK}) {
    QColor color;
    ASSERT_TRUE(PmColorOfIndex(index, &color));
    EXPECT_EQ(color.rgb(), qRgb(0, 0, 0)) << "colour " << index;
  }
  QColor dialog;
  ASSERT_TRUE(PmColorOfIndex(SYSCLR_DIALOGBACKGROUND, &dialog));
  // Unlike the indexes above, this one comes from the palette: with the dark palette it is 2a2e32
  // while the page stays white.
  EXPECT_EQ(dialog, GetParam().palette.color(QPalette::Window)) << "dialogs follow the desktop";
}

INSTANTIATE_TEST_SUITE_P(Palettes, WindowScheme,
                         ::testing::Values(SchemeCase{"Default", QPalette(Qt::lightGray)},
                                           SchemeCase{"Dark", DarkPalette()},
                                           SchemeCase{"HighContrastInverse", QPalette(Qt::white, Qt::black)}),
                         [](const ::testing::TestParamInfo<SchemeCase>& row) { return std::string(row.param.name); });

TEST_F(Paint, TextSitsOnItsBaselineFromTheBottom) {
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  DrawText(hps, 10, 30, "Hail");
  // The box is relative to the start of the string, so 10 and 30 are added before comparing it
  // with image columns and rows. Its top right corner bounds the ink above and to the right.
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, 4, "Hail", TXTBOX_COUNT, box);
  WinEndPaint(hps);
  const Ink ink = InkOf(Finished(), qRgb(0, 0, 0));
  // 'H' stands on the baseline: its lowest row is the one just above y 30,
  // row 69 from the top of a 100-pixel image; its top is within the ascent.
  EXPECT_EQ(ink.bottom, ImageHeight - 30 - 1);
  EXPECT_GE(ink.top, ImageHeight - 30 - box[TXTBOX_TOPRIGHT].y);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + box[TXTBOX_TOPRIGHT].x);
}

TEST_F(Paint, BreakExtraWidensTheDrawnLineByTheExtraPerBlank) {
  RECTL area;
  HPS hps = BeginPaint(image.rect(), &area);
  // The two lines go into separate halves of the image: y 60 ends at row 39 and y 20 at row 79, so
  // each can be cut out and measured alone.
  DrawText(hps, 5, 60, "I I I");
  POINTL plainEnd;
  GpiQueryCurrentPosition(hps, &plainEnd);
  DrawText(hps, 5, 20, "I I I", MAKEFIXED(10, 0));
  POINTL wideEnd;
  GpiQueryCurrentPosition(hps, &wideEnd);
  WinEndPaint(hps);
  Finished();
  const Ink plain = InkOf(image.copy(0, 0, ImageWidth, 50), qRgb(0, 0, 0));
  const Ink wide = InkOf(image.copy(0, 50, ImageWidth, 50), qRgb(0, 0, 0));
  EXPECT_EQ(wide.left, plain.left);
  // Ink may shift by a pixel through rounding of glyph positions, but the current position below
  // must differ by exactly 2 * 10 = 20.
  EXPECT_NEAR(wide.right - plain.right, 20, 1) << "two blanks, 10 pixels each";
  EXPECT_EQ(wideEnd.x - plainEnd.x, 20);
}

TEST_F(Paint, CurrentPositionAfterDrawingIsTheMeasuredWidth) {
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  DrawText(hps, 3, 70, "And the evening and the morning");
  POINTL end;
  GpiQueryCurrentPosition(hps, &end);
  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, 31, "And the evening and the morning", TXTBOX_COUNT, box);
  // The box counts from the start of the text, so the start column 3 is added. The baseline is
  // unchanged by drawing.
  EXPECT_EQ(end.x, 3 + box[TXTBOX_TOPRIGHT].x);
  EXPECT_EQ(end.y, 70);
  // Drawn in two pieces, the second from where the first left the position,
  // the line comes out as drawn at once.
  DrawText(hps, 3, 20, "And the evening");
  // No GpiMove comes before this call, since the point is that drawing goes on from the current
  // position. The pieces of 15 and 16 characters make up the 31 measured above, with the blank
  // leading the second.
  GpiCharString(hps, 16, " and the morning");
  WinEndPaint(hps);
  Finished();
  const Ink once = InkOf(image.copy(0, 0, ImageWidth, 50), qRgb(0, 0, 0));
  const Ink pieces = InkOf(image.copy(0, 50, ImageWidth, 50), qRgb(0, 0, 0));
  EXPECT_EQ(pieces.left, once.left);
  EXPECT_NEAR(pieces.right, once.right, 1);
}

TEST_F(Paint, ColourOfTheTextIsTheCurrentColour) {
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  DrawText(hps, 10, 30, "Title");
  GpiSetColor(hps, CLR_BLUE);
  const POINTL start = {10, 70};
  GpiMove(hps, &start);
  GpiCharString(hps, 5, "Title");
  WinEndPaint(hps);
  const Ink blue = InkOf(Finished(), qRgb(0, 0, 255));
  // Needed before the next check: with no blue at all, bottom would be -1 and pass it.
  ASSERT_GE(blue.top, 0);
  // The first line's baseline is at row 70 and its character box is 20 high, so blue has to end
  // above row 50.
  EXPECT_LT(blue.bottom, ImageHeight - 30 - 20) << "only the second line is blue";
}

// Without PmBeginWidgetPaint there is no painter, yet WinBeginPaint still gives a space that can
// measure. A null or destroyed window gets no space at all.
TEST_F(Paint, OutsideAWidgetPaintNothingIsDrawn) {
  RECTL area = {1, 1, 1, 1};
  const HPS hps = WinBeginPaint(window, NULLHANDLE, &area);
  ASSERT_NE(hps, NULLHANDLE);
  EXPECT_EQ(area.xRight - area.xLeft, 0);
  EXPECT_EQ(area.yTop - area.yBottom, 0);
  DrawText(hps, 10, 30, "Measured only");
  POINTL end;
  GpiQueryCurrentPosition(hps, &end);
  EXPECT_GT(end.x, 10) << "the position still moves";
  const RECTL all = {0, 0, ImageWidth, ImageHeight};
  WinFillRect(hps, &all, CLR_BLACK);
  WinEndPaint(hps);
  EXPECT_EQ(InkOf(Finished(), qRgb(0, 0, 0)).left, -1);
  EXPECT_EQ(WinBeginPaint(NULLHANDLE, NULLHANDLE, &area), NULLHANDLE);
  WinDestroyWindow(window);
  EXPECT_EQ(WinBeginPaint(window, NULLHANDLE, &area), NULLHANDLE) << "a window that is gone has none";
  EXPECT_EQ(WinGetPS(window), NULLHANDLE);
}

// The painter is valid only within the widget paint, so ending that must detach a space still
// open. Drawing on it then has no effect, and WinEndPaint still closes it afterwards.
TEST_F(Paint, ASpaceLeftOpenStopsDrawingWhenThePaintEnds) {
  RECTL area;
  const HPS hps = BeginPaint(image.rect(), &area);
  PmEndWidgetPaint(window);
  DrawText(hps, 10, 30, "Late");
  WinEndPaint(hps);
  EXPECT_EQ(InkOf(Finished(), qRgb(0, 0, 0)).left, -1);
}

}  // namespace
