// SPDX-License-Identifier: GPL-2.0-or-later
// Statics: where SS_TEXT puts its text, SS_BITMAP's bitmap from the
// template and from SM_SETHANDLE (kept after the program deletes it),
// SS_FGNDRECT's fill, SS_GROUPBOX's caption; statics take no focus.
#include <QGroupBox>
#include <QImage>

#include "pm/gpi.h"
#include "support/win/dialog_fixture.h"
#include "win/internal.h"

namespace {

// Checks static controls mostly by what they paint. Each test starts with a freshly opened dialog
// and either uses a control from its template or creates one on it with an id such as 50. The
// control's widget is then rendered into an image, and the tests look for dark or exactly coloured
// pixels; the enlargement test reads window positions instead, and the group box test reads the
// widget's title.
class Static : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
  }

  // The image starts at the control's own top left corner and y grows downwards, so pixel
  // positions can be compared directly with the control's size.
  QImage Grab(ULONG id) const { return Widget(id)->grab().toImage(); }
  HBITMAP Handle(ULONG id) {
    return HBITMAP(LONGFROMMR(WinSendDlgItemMsg(dialog_, id, SM_QUERYHANDLE, MPVOID, MPVOID)));
  }
};

// The columns and rows that hold any pixel darker than the background.
QRect Ink(const QImage& image) {
  // The corner pixel serves as the background, so the text must not cover it. The margin of 60
  // grey levels drops faint smoothed edges: on a background of 240, just pixels below 180 count.
  // An image without ink gives an empty rectangle.
  const QRgb background = image.pixel(0, 0);
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < qGray(background) - 60) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The alignments are not compared with the widget's own; they choose which edge or centre of the
// ink is checked.
struct PlaceCase {
  const char* name;
  ULONG style;
  Qt::AlignmentFlag horizontal;
  Qt::AlignmentFlag vertical;
  friend void PrintTo(const PlaceCase& row, std::ostream* os) { *os << row.name; }
};

class StaticText : public Static, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StaticText, PutsTheTextWhereTheStyleSays) {
  const PlaceCase& row = GetParam();
  const HWND text = WinCreateWindow(dialog_, WC_STATIC, "Mid", SS_TEXT | row.style | WS_VISIBLE, 0, 0, 200, 60, dialog_,
                                    HWND_TOP, 50, nullptr, nullptr);
  const QRect ink = Ink(Grab(50));
  ASSERT_FALSE(ink.isEmpty());
  // In a control 200 wide, the ink must begin within 10 pixels of the left edge, have its centre
  // within 6 of 100, or end at 190 or later, where 199 is the last column.
  switch (row.horizontal) {
    case Qt::AlignLeft: EXPECT_LT(ink.left(), 10); break;
    case Qt::AlignHCenter: EXPECT_NEAR(ink.center().x(), 100, 6); break;
    default: EXPECT_GT(ink.right(), 189); break;
  }
  switch (row.vertical) {
    case Qt::AlignTop: EXPECT_LT(ink.top(), 20); break;
    case Qt::AlignVCenter: EXPECT_NEAR(ink.center().y(), 30, 6); break;
    default: EXPECT_GT(ink.bottom(), 40); break;
  }
  EXPECT_EQ(PmWidgetOfWindow(text)->focusPolicy(), Qt::NoFocus);
}

// The first two rows give no vertical flag, and the text is then expected at the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticText,
    ::testing::Values(PlaceCase{"LeftTop", DT_LEFT, Qt::AlignLeft, Qt::AlignTop},
                      PlaceCase{"Centre", DT_CENTER, Qt::AlignHCenter, Qt::AlignTop},
                      PlaceCase{"RightBottom", DT_RIGHT | DT_BOTTOM, Qt::AlignRight, Qt::AlignBottom},
                      PlaceCase{"CentreMiddle", DT_CENTER | DT_VCENTER, Qt::AlignHCenter, Qt::AlignVCenter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Static, WordBreakWrapsOntoMoreLines) {
  const char* words = "one two three four five six";
  // Both controls have the same text and size, so DT_WORDBREAK alone accounts for the difference.
  // Without it the words stay on one line, even where 60 pixels cannot hold them.
  WinCreateWindow(dialog_, WC_STATIC, words, SS_TEXT | DT_LEFT | WS_VISIBLE, 0, 0, 60, 120, dialog_, HWND_TOP, 50,
                  nullptr, nullptr);
  WinCreateWindow(dialog_, WC_STATIC, words, SS_TEXT | DT_LEFT | DT_WORDBREAK | WS_VISIBLE, 0, 0, 60, 120, dialog_,
                  HWND_TOP, 51, nullptr, nullptr);
  EXPECT_GT(Ink(Grab(51)).height(), 2 * Ink(Grab(50)).height());
}

// A bitmap is shown at its own size: the 40 x 20 picture in the middle of
// its larger control, not stretched.
TEST_F(Static, TemplateBitmapIsShownAtItsOwnSizeCentred) {
  ASSERT_NE(Handle(Picture), NULLHANDLE);
  const QImage shown = Grab(Picture);
  QRect red;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      // The exact colour matters: smooth scaling would blend the edges, and any stretching would
      // change the size of the rectangle found.
      if (shown.pixel(x, y) == qRgb(200, 0, 0)) red |= QRect(x, y, 1, 1);
    }
  }
  EXPECT_EQ(red.size(), QSize(40, 20));
  // One pixel of tolerance covers integer rounding. An even width has no middle pixel: 40 columns
  // from 30 to 69 give the centre 49, while half of a 100 pixel control is 50.
  EXPECT_NEAR(red.center().x(), shown.width() / 2, 1);
  EXPECT_NEAR(red.center().y(), shown.height() / 2, 1);
}

// A picture larger than its control is not scaled down: the control grows
// around its centre to show it whole, whether the bitmap comes from the
// template or by SM_SETHANDLE.
TEST_F(Static, BitmapLargerThanItsControlEnlargesIt) {
  const HWND small = WinCreateWindow(dialog_, WC_STATIC, "#7", SS_BITMAP | WS_VISIBLE, 100, 50, 20, 10, dialog_,
                                     HWND_TOP, 50, nullptr, nullptr);
  SWP place = {};
  ASSERT_TRUE(WinQueryWindowPos(small, &place));
  EXPECT_EQ(place.cx, 40);
  EXPECT_EQ(place.cy, 20);
  // The old centre is 100 + 20 / 2 = 110, and 110 - 40 / 2 = 90. Vertically it is 50 + 10 / 2 - 20
  // / 2 = 45.
  EXPECT_EQ(place.x, 90) << "the centre stays where it was";
  EXPECT_EQ(place.y, 45);

  const HWND empty = WinCreateWindow(dialog_, WC_STATIC, "", SS_BITMAP | WS_VISIBLE, 10, 10, 30, 30, dialog_, HWND_TOP,
                                     51, nullptr, nullptr);
  const HBITMAP wide = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, PictureBitmap, 50, 30);
  WinSendMsg(empty, SM_SETHANDLE, MPFROMLONG(wide), MPVOID);
  ASSERT_TRUE(WinQueryWindowPos(empty, &place));
  EXPECT_EQ(place.cx, 50);
  EXPECT_EQ(place.cy, 30) << "a side that fits stays";
  // The width grows from 30 to 50 around the centre 25, which gives 25 - 50 / 2 = 0. The height
  // was already 30, so y stays at 10.
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 10);
  // Takes the bitmap off the control before deleting it, so this test does not depend on what the
  // next one checks.
  WinSendMsg(empty, SM_SETHANDLE, MPFROMLONG(NULLHANDLE), MPVOID);
  GpiDeleteBitmap(wide);
}

TEST_F(Static, SetHandleShowsTheBitmapUntilReplacedEvenWhenDeleted) {
  const HBITMAP green = GpiLoadBitmap(NULLHANDLE, NULLHANDLE, SaveButton + 1000, 0, 0);
  ASSERT_NE(green, NULLHANDLE);
  WinSendDlgItemMsg(dialog_, Picture, SM_SETHANDLE, MPFROMLONG(green), MPVOID);
  EXPECT_EQ(Handle(Picture), green);
  // The deletion must come before the grab. The control paints afterwards, so the green pixel
  // shows that it does not need the program's handle to stay alive.
  GpiDeleteBitmap(green);
  const QImage shown = Grab(Picture);
  EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(0, 160, 0));
}

TEST_F(Static, ForegroundRectangleIsFilled) {
  const QImage rule = Grab(Rule);
  // The expected colour comes from the widget's palette, so the test holds under any colour
  // scheme.
  const QRgb ink = Widget(Rule)->palette().color(QPalette::WindowText).rgb();
  for (int x = 0; x < rule.width(); x += 7) EXPECT_EQ(rule.pixel(x, 0), ink) << x;
}

TEST_F(Static, GroupBoxShowsItsText) {
  const HWND box = WinCreateWindow(dialog_, WC_STATIC, "Quote Method", SS_GROUPBOX | WS_VISIBLE, 0, 0, 100, 60, dialog_,
                                   HWND_TOP, 50, nullptr, nullptr);
  auto* frame = dynamic_cast<QGroupBox*>(PmWidgetOfWindow(box));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), QStringLiteral("Quote Method"));
  // A text set after creation must reach the Qt title as well.
  WinSetWindowText(box, "Options");
  EXPECT_EQ(frame->title(), QStringLiteral("Options"));
}

}  // namespace
