// SPDX-License-Identifier: GPL-2.0-or-later
// Multi-line entry fields: the text (line ends, code page 850), read-only
// fields that scroll but do not change, word wrap, and Tab that moves on.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "support/win/dialog_fixture.h"
#include "win/internal.h"

namespace {

// Each test starts with ControlsDialog open, whose Notes field is read-only, wraps words and
// passes Tab on.
class Mle : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
  }

  // The cast is not checked, so mle must be the handle of a multi-line field.
  QPlainTextEdit* Edit(HWND mle) const { return static_cast<QPlainTextEdit*>(PmWidgetOfWindow(mle)); }
  std::string Text(HWND mle) {
    // One byte more than the length makes room for the closing zero; the resize to the returned
    // count then drops it. A text of 3 gets a buffer of 4 and ends at 3.
    std::string text(WinQueryWindowTextLength(mle) + 1, '\0');
    text.resize(WinQueryWindowText(mle, LONG(text.size()), text.data()));
    return text;
  }
};

TEST_F(Mle, ShowsTheTextWithItsLines) {
  // In code page 850 the byte 0x81 is ü. Qt shows the line end as a single \n, while the query
  // returns the original bytes.
  WinSetDlgItemText(dialog_, Notes, "Psalms: daily\r\nSecond line \x81");
  EXPECT_EQ(Edit(Item(Notes))->toPlainText(), QString::fromUtf8("Psalms: daily\nSecond line ü"));
  EXPECT_EQ(Text(Item(Notes)), "Psalms: daily\r\nSecond line \x81") << "the program's text is kept as given";
}

TEST_F(Mle, ReadOnlyScrollsButDoesNotChange) {
  std::string longText;
  // Sixty lines are more than the field can show, which gives the scroll bar a range to move in.
  for (int i = 0; i < 60; ++i) longText += "A line of the description\n";
  WinSetDlgItemText(dialog_, Notes, longText.c_str());
  QPlainTextEdit* edit = Edit(Item(Notes));
  WinSetFocus(HWND_DESKTOP, Item(Notes));
  PumpUntilIdle();
  QTest::keyClicks(edit, "xyz");
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClick(edit, Qt::Key_PageDown);
  PumpUntilIdle();
  EXPECT_EQ(Text(Item(Notes)), longText);
  EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
  EXPECT_GT(edit->verticalScrollBar()->value(), 0) << "Page Down scrolls a read-only field";
  EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_NE(edit->frameShape(), QFrame::NoFrame);
}

TEST_F(Mle, IgnoreTabMovesTheFocusOn) {
  WinSetFocus(HWND_DESKTOP, Item(Notes));
  PumpUntilIdle();
  QTest::keyClick(Edit(Item(Notes)), Qt::Key_Tab);
  PumpUntilIdle();
  EXPECT_EQ(WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID), DateRadio);
}

TEST_F(Mle, AnEditableFieldTakesTabAndEnterAndKeepsTheText) {
  // Created without the read-only, wrap and ignore-tab styles, so it shows the opposite behaviour
  // to Notes.
  const HWND mle = WinCreateWindow(dialog_, WC_MLE, "", WS_TABSTOP | WS_VISIBLE, 0, 0, 120, 60, dialog_, HWND_BOTTOM,
                                   50, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, mle);
  PumpUntilIdle();
  QTest::keyClicks(Edit(mle), "a");
  QTest::keyClick(Edit(mle), Qt::Key_Tab);
  QTest::keyClick(Edit(mle), Qt::Key_Return);
  QTest::keyClicks(Edit(mle), "b");
  PumpUntilIdle();
  // Tab is stored as a character, and Enter as \n alone without \r.
  EXPECT_EQ(Text(mle), "a\t\nb");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle);
  EXPECT_EQ(Edit(mle)->lineWrapMode(), QPlainTextEdit::NoWrap);
}

}  // namespace
