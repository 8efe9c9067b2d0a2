// SPDX-License-Identifier: GPL-2.0-or-later
// Entry fields: the text goes both ways (code page 850), a read-only field
// cannot be changed by typing, an editable one keeps what the user types,
// and the styles place the text and draw the margin.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "support/win/dialog_fixture.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

// Checks entry fields from both sides: Text reads what the program sees, in code page 850 bytes,
// and Line reaches the QLineEdit underneath, with its Unicode text, alignment and key input. Each
// test starts with ControlsDialog open; those that need other styles than its Field has create a
// further field in that dialog.
class EntryField : public DialogTest {
 protected:
  // The base class must be set up before Open. A failed assertion here keeps the test body from
  // running without a dialog.
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
  }

  std::string Text(HWND field) {
    char text[64];
    WinQueryWindowText(field, sizeof text, text);
    return text;
  }
  // The cast is not checked, so the handle must belong to an entry field.
  QLineEdit* Line(HWND field) const { return static_cast<QLineEdit*>(PmWidgetOfWindow(field)); }
};

TEST_F(EntryField, ShowsTheTextItIsGiven) {
  // In code page 850 \x81 is ü and \xE1 is ß. The literal is split because a hex escape takes in
  // every hex digit after it, and the "e" would otherwise become part of \xE1.
  WinSetDlgItemText(dialog_, Field,
                    "Gr\x81\xE1"
                    "e");
  EXPECT_EQ(Line(Item(Field))->text(), QString::fromUtf8("Grüße"));
  EXPECT_EQ(Text(Item(Field)),
            "Gr\x81\xE1"
            "e");
}

TEST_F(EntryField, ReadOnlyRefusesTypingAndIsCentred) {
  WinSetDlgItemText(dialog_, Field, "12");
  WinSetFocus(HWND_DESKTOP, Item(Field));
  QTest::keyClicks(Line(Item(Field)), "34");
  QTest::keyClick(Line(Item(Field)), Qt::Key_Backspace);
  PumpUntilIdle();
  EXPECT_EQ(Text(Item(Field)), "12");
  EXPECT_EQ(Line(Item(Field))->text(), QStringLiteral("12"));
  // The mask drops the vertical bits that alignment() also returns.
  EXPECT_EQ(Line(Item(Field))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(EntryField, AnEditableFieldKeepsWhatTheUserTypes) {
  const HWND field = WinCreateWindow(dialog_, WC_ENTRYFIELD, "ab", ES_RIGHT | WS_TABSTOP | WS_VISIBLE, 0, 0, 80, 20,
                                     dialog_, HWND_BOTTOM, 50, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, field);
  // Puts the cursor behind "ab" without selecting it, so that the typed letters are appended and
  // replace nothing.
  Line(field)->end(false);
  QTest::keyClicks(Line(field), "c");
  // The accented letter goes in as an event that carries its own text; it comes back below as
  // \x82, its byte in code page 850.
  QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  QApplication::sendEvent(Line(field), &accented);
  PumpUntilIdle();
  EXPECT_EQ(Text(field), "abc\x82");
  EXPECT_EQ(Line(field)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_FALSE(Line(field)->isReadOnly());
}

TEST_F(EntryField, TabAndEnterGoToTheDialog) {
  // Created at HWND_BOTTOM, the field is the last tab stop, so Tab has to wrap round to the first.
  const HWND field = WinCreateWindow(dialog_, WC_ENTRYFIELD, "", WS_TABSTOP | WS_VISIBLE, 0, 0, 80, 20, dialog_,
                                     HWND_BOTTOM, 50, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, field);
  PumpUntilIdle();
  ClearRecorded();
  QTest::keyClick(Line(field), Qt::Key_Tab);
  PumpUntilIdle();
  EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), List) << "Tab goes round to the first tab stop";
  EXPECT_EQ(Text(field), "");
}

TEST_F(EntryField, MarginDrawsABorderInsideTheField) {
  const QImage withMargin = PmWidgetOfWindow(Item(Field))->grab().toImage();
  const HWND plain = WinCreateWindow(dialog_, WC_ENTRYFIELD, "", ES_READONLY | WS_VISIBLE, 0, 0, 60, 20, dialog_,
                                     HWND_BOTTOM, 50, nullptr, nullptr);
  const QImage without = PmWidgetOfWindow(plain)->grab().toImage();
  // Compares a pixel on the left edge at half height with the one in the middle: they differ where
  // a border is drawn and match in the field without ES_MARGIN.
  EXPECT_NE(withMargin.pixel(0, withMargin.height() / 2),
            withMargin.pixel(withMargin.width() / 2, withMargin.height() / 2));
  EXPECT_EQ(without.pixel(0, without.height() / 2), without.pixel(without.width() / 2, without.height() / 2));
}

// The columns that hold the text's ink (darker than the border's grey).
std::pair<int, int> InkColumns(const QImage& image) {
  // Columns are scanned from left to right, so left is set once and right moves on to the last
  // dark column. Ink in columns 5 to 14 gives {5, 14}; an image without ink gives {-1, -1}.
  int left = -1, right = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) >= 80) continue;
      if (left < 0) left = x;
      right = x;
    }
  }
  return {left, right};
}

// A calendar's day cell is 11 x 8 dialog units with a margin: every day
// number, two digits at the widest, shows whole between its border lines,
// as wide as in a field with room to spare.
TEST_F(EntryField, TwoDigitsFitADayCell) {
  constexpr ULONG Style = ES_READONLY | ES_CENTER | ES_MARGIN | WS_VISIBLE;
  const HWND cell = WinCreateWindow(dialog_, WC_ENTRYFIELD, "", Style, 0, 0, PmDialogUnitsToPixelsX(11),
                                    PmDialogUnitsToPixelsY(8), dialog_, HWND_BOTTOM, 50, nullptr, nullptr);
  // The same style and height with 100 pixels of width: the reference for how wide each number is
  // when nothing cuts it.
  const HWND wide = WinCreateWindow(dialog_, WC_ENTRYFIELD, "", Style, 0, 40, 100, PmDialogUnitsToPixelsY(8), dialog_,
                                    HWND_BOTTOM, 51, nullptr, nullptr);
  for (const char* day : {"1", "28", "30", "88"}) {
    WinSetWindowText(cell, day);
    WinSetWindowText(wide, day);
    const QImage shown = PmWidgetOfWindow(cell)->grab().toImage();
    const auto [left, right] = InkColumns(shown);
    const auto [wideLeft, wideRight] = InkColumns(PmWidgetOfWindow(wide)->grab().toImage());
    // Also fails when no ink was found at all, since left is then -1.
    EXPECT_GT(left, 0) << day << " reaches the left border";
    EXPECT_LT(right, shown.width() - 1) << day << " reaches the right border";
    // Spans are compared and not positions, because the text is centred in fields of different
    // widths.
    EXPECT_EQ(right - left, wideRight - wideLeft) << day << " is cut";
  }
  // The 2 pixels are the border's upper and lower lines.
  EXPECT_LE(Line(cell)->fontMetrics().height(), Line(cell)->height() - 2)
      << "the digits' height fits inside the border";
}

}  // namespace
