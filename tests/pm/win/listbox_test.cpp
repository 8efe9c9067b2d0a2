// SPDX-License-Identifier: GPL-2.0-or-later
// List boxes: inserting sorted and unsorted, selection and LN_SELECT (also
// for LM_SELECTITEM, exactly once and before it returns), the first key that
// selects in a list with nothing selected, LN_ENTER on Enter and double
// click, searching, texts cut to the caller's buffer, deleting, heights of
// whole items and narrow lists that show their texts whole.
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/win/dialog_fixture.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

// Opens the dialog with its controls for each test and talks to its list box only through window
// messages, as a program would. Widget() gives the Qt list behind the same handle, so a test can
// compare what the messages say with what is on the screen. What the dialog receives is recorded;
// Notice builds the message expected for one notification code.
class ListBox : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A fatal failure in SetUp makes googletest skip the test's body, so no test runs with an
    // empty list_.
    ASSERT_NE(Open(ControlsDialog), 0u);
    list_ = Item(List);
  }

  // The result is turned into a signed LONG, so LIT_NONE and LIT_ERROR compare directly, without
  // casts in each test.
  LONG Send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
    return LONG(LONGFROMMR(WinSendMsg(list_, msg, mp1, mp2)));
  }
  LONG Insert(SHORT where, const char* text) { return Send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text)); }
  std::string Text(SHORT index) {
    char buffer[256];
    // The first parameter packs the item's index in its low half and the buffer's size in its high
    // half. A text of more than 255 characters would come back cut.
    Send(LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
    return buffer;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (LONG i = 0; i < Send(LM_QUERYITEMCOUNT); ++i) texts.push_back(Text(SHORT(i)));
    return texts;
  }
  // The records are cleared at the end, so whatever a test finds later was caused by its own
  // steps.
  void Fill(const std::vector<const char*>& texts) {
    for (const char* text : texts) Insert(LIT_END, text);
    ClearRecorded();
  }
  QListWidget* Widget() const { return static_cast<QListWidget*>(DialogTest::Widget(List)); }
  // A notification is a WM_CONTROL sent, not posted, to the dialog. It carries the control's id
  // and the code in the first parameter and the list's handle in the second.
  ExpectedMessage Notice(USHORT code) const { return {WM_CONTROL, Via::Sent, Pair(List, code), ULONG_PTR(list_)}; }

  HWND list_ = 0;
};

// The inserts run in order into an empty list. There is one returned value for each of them,
// LIT_ERROR for a refused one, while order holds only the texts that got in.
struct InsertCase {
  const char* name;
  std::vector<std::pair<SHORT, const char*>> inserts;
  std::vector<LONG> returned;
  std::vector<std::string> order;
  friend void PrintTo(const InsertCase& row, std::ostream* os) { *os << row.name; }
};

class ListBoxInsert : public ListBox, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ListBoxInsert, PutsEachItemWhereAskedAndReturnsItsIndex) {
  const InsertCase& row = GetParam();
  std::vector<LONG> returned;
  for (const auto& [where, text] : row.inserts) returned.push_back(Insert(where, text));
  EXPECT_EQ(returned, row.returned);
  EXPECT_EQ(Texts(), row.order);
  ASSERT_EQ(Widget()->count(), int(row.order.size()));
  // The Qt widget is checked beside the answers to the messages, so the two cannot drift apart
  // unnoticed.
  for (int i = 0; i < Widget()->count(); ++i) EXPECT_EQ(Widget()->item(i)->text().toStdString(), row.order[i]);
  // Filling a list is silent; only choices and focus changes are reported.
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

// In the first case "Alpha" goes before "beta" at 0. "alpha" equals "Alpha" without case, so the
// bytes decide and it lands at 1. "Gamma" follows "beta" at 3, and "A.QDP" goes to 0 because the
// dot sorts before "l". Digits sort as text, so sizes need their leading zero: "09" lands at 1,
// between "06" and "10". An index past the end, 99, appends at 4, while -7 is an error and inserts
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxInsert,
    ::testing::Values(InsertCase{"AscendingIgnoresCaseThenBytes",
                                 {{LIT_SORTASCENDING, "beta"},
                                  {LIT_SORTASCENDING, "Alpha"},
                                  {LIT_SORTASCENDING, "alpha"},
                                  {LIT_SORTASCENDING, "Gamma"},
                                  {LIT_SORTASCENDING, "A.QDP"}},
                                 {0, 0, 1, 3, 0},
                                 {"A.QDP", "Alpha", "alpha", "beta", "Gamma"}},
                      InsertCase{"Descending",
                                 {{LIT_SORTDESCENDING, "b"}, {LIT_SORTDESCENDING, "c"}, {LIT_SORTDESCENDING, "a"}},
                                 {0, 0, 2},
                                 {"c", "b", "a"}},
                      InsertCase{"TwoDigitSizesSortAsNumbers",
                                 {{LIT_SORTASCENDING, "10"},
                                  {LIT_SORTASCENDING, "06"},
                                  {LIT_SORTASCENDING, "90"},
                                  {LIT_SORTASCENDING, "09"}},
                                 {0, 0, 2, 1},
                                 {"06", "09", "10", "90"}},
                      InsertCase{"AtIndexAndAtEnd",
                                 {{LIT_END, "one"}, {LIT_END, "three"}, {1, "two"}, {0, "zero"}, {99, "last"}},
                                 {0, 1, 1, 0, 4},
                                 {"zero", "one", "two", "three", "last"}},
                      InsertCase{"RefusesABadPlace", {{-7, "lost"}, {LIT_END, "kept"}}, {LIT_ERROR, 0}, {"kept"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBox, TextsAreCodePage850) {
  // The literal is split before the "e", which is a hex digit and would otherwise be read as part
  // of the \xE1 escape.
  Insert(LIT_END,
         "Gr\x81\xE1"
         "e");  // "Grüße" in code page 850
  EXPECT_EQ(Widget()->item(0)->text(), QString::fromUtf8("Grüße"));
  // Reading gives back the same bytes, so the text survives the way to Unicode and back.
  EXPECT_EQ(Text(0),
            "Gr\x81\xE1"
            "e");
}

TEST_F(ListBox, ProgrammaticSelectionNotifiesOnceBeforeReturning) {
  Fill({"A.QDP", "B.QDP", "C.QDP"});
  std::vector<LONG> seenInside;
  // The handler asks the list for its selection while the notification is still being handled. It
  // must already see the new item, as programs read the selection at that point. Returning nullopt
  // lets the message take its usual course.
  SetRecorderHandler([&](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == LN_SELECT)
      seenInside.push_back(SHORT(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))));
    return std::nullopt;
  });
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)), LONG(TRUE));
  // Compared without pumping events first: a notification that were merely queued would be absent
  // here.
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT)}));
  EXPECT_EQ(seenInside, std::vector<LONG>{1});

  ClearRecorded();
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)), LONG(TRUE));
  // Here the events are pumped, to catch a late notification as well.
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Notifications(), {})) << "selecting the selected item changes nothing";

  // LIT_NONE clears the selection. That is a change too and is reported with the same code, and
  // the handler then reads LIT_NONE.
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)), LONG(TRUE));
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT)}));
  EXPECT_EQ(seenInside, (std::vector<LONG>{1, LIT_NONE}));
  // Programs test this result either as a whole or cut to a SHORT, so both forms must equal
  // LIT_NONE.
  const LONG none = Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST));
  EXPECT_EQ(none, LIT_NONE) << "the whole result reads negative";
  EXPECT_EQ(SHORT(none & 0xFFFF), LIT_NONE) << "and so do its low 16 bits";
}

// Index 5 lies past the single item. -9 is negative but not LIT_NONE, so it must not be taken as a
// wish to clear the selection.
TEST_F(ListBox, SelectingABadIndexFailsQuietly) {
  Fill({"A.QDP"});
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE)), LONG(FALSE));
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(-9), MPFROMSHORT(TRUE)), LONG(FALSE));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

TEST_F(ListBox, TheUsersChoiceByMouseAndKeysNotifies) {
  Fill({"A.QDP", "B.QDP", "C.QDP"});
  QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, {}, Widget()->visualItemRect(Widget()->item(2)).center());
  PumpUntilIdle();
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 2);
  Press(Qt::Key_Up);
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
  // The click on the third item and the step up to the second are one change each, so two notices
  // are expected and no more.
  EXPECT_TRUE(SameMessages(RecordedFor(dialog_, {WM_CONTROL}), {Notice(LN_SELECT), Notice(LN_SELECT)}));
}

// notices counts the LN_SELECT messages, which can be fewer than the keys: a key that changes
// nothing is not reported.
struct FirstKeyCase {
  const char* name;
  std::vector<const char*> items;
  SHORT cursor;  // an item selected and cleared again, so the cursor stays on it; LIT_NONE: none
  std::vector<int> keys;
  LONG selected;
  size_t notices;
  friend void PrintTo(const FirstKeyCase& row, std::ostream* os) { *os << row.name; }
};

class ListBoxFirstKey : public ListBox, public ::testing::WithParamInterface<FirstKeyCase> {};

TEST_P(ListBoxFirstKey, SelectsAnItemWhenNoneIsSelected) {
  const FirstKeyCase& row = GetParam();
  Fill(row.items);
  if (row.cursor != LIT_NONE) {
    // Selecting and clearing leaves no selection but keeps Qt's current item where it was, a state
    // a program can bring about as well.
    Send(LM_SELECTITEM, MPFROMSHORT(row.cursor), MPFROMSHORT(TRUE));
    Send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
  }
  Focus(List);
  // The preparation above and the focus change send notices of their own, which must not be
  // counted.
  ClearRecorded();
  for (int key : row.keys) Press(key);
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), row.selected);
  EXPECT_TRUE(SameMessages(Notifications(), std::vector<ExpectedMessage>(row.notices, Notice(LN_SELECT))));
}

// The first arrow key selects the item under the cursor and does not move: with the cursor on item
// 1, Down gives 1, not 2. From no selection, Down twice gives item 0 and then item 1, with two
// notices. Up twice selects item 0 and then has nowhere to go, so there is one notice. Home and
// End go to their ends wherever the cursor is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxFirstKey,
    ::testing::Values(FirstKeyCase{"DownInAListOfOne", {"A.QDP"}, LIT_NONE, {Qt::Key_Down}, 0, 1},
                      FirstKeyCase{"UpInAListOfOne", {"A.QDP"}, LIT_NONE, {Qt::Key_Up}, 0, 1},
                      FirstKeyCase{"SpaceInAListOfOne", {"A.QDP"}, LIT_NONE, {Qt::Key_Space}, 0, 1},
                      FirstKeyCase{"DownSelectsTheCursorItem", {"A", "B", "C"}, 1, {Qt::Key_Down}, 1, 1},
                      FirstKeyCase{"UpSelectsTheCursorItem", {"A", "B", "C"}, 1, {Qt::Key_Up}, 1, 1},
                      FirstKeyCase{"SpaceSelectsTheCursorItem", {"A", "B", "C"}, 2, {Qt::Key_Space}, 2, 1},
                      FirstKeyCase{"HomeSelectsTheFirst", {"A", "B", "C"}, 1, {Qt::Key_Home}, 0, 1},
                      FirstKeyCase{"EndSelectsTheLast", {"A", "B", "C"}, LIT_NONE, {Qt::Key_End}, 2, 1},
                      FirstKeyCase{"TheNextDownMovesOn", {"A", "B", "C"}, LIT_NONE, {Qt::Key_Down, Qt::Key_Down}, 1, 2},
                      FirstKeyCase{"TheNextUpAtTheTopStays", {"A", "B"}, LIT_NONE, {Qt::Key_Up, Qt::Key_Up}, 0, 1},
                      FirstKeyCase{
                          "AnEmptyListSelectsNothing", {}, LIT_NONE, {Qt::Key_Down, Qt::Key_End}, LIT_NONE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBox, KeysPastEitherEndStayWithTheList) {
  Fill({"A.QDP", "B.QDP"});
  Focus(List);
  // The rows build on each other. Each key is pressed twice, so the second press at the latest
  // meets the end of the list: Home, Up and Page Up stay at 0, the other three at 1.
  const std::pair<int, LONG> rows[] = {{Qt::Key_Home, 0}, {Qt::Key_Up, 0},   {Qt::Key_PageUp, 0},
                                       {Qt::Key_End, 1},  {Qt::Key_Down, 1}, {Qt::Key_PageDown, 1}};
  for (const auto& [key, selected] : rows) {
    SCOPED_TRACE(key);
    Press(key);
    Press(key);
    EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), selected);
    // An arrow key the list does not use would pass to the dialog, which moves the focus to
    // another control.
    EXPECT_EQ(FocusWidget(), Widget()) << "the key took the focus to another control";
  }
  // Releases may reach the dialog, so just the presses count as keys that got away.
  for (const RecordedMessage& key : RecordedFor(dialog_, {WM_CHAR})) {
    EXPECT_TRUE(SHORT1FROMMP(MPARAM(key.mp1)) & KC_KEYUP) << "a key went on to the dialog";
  }
}

TEST_F(ListBox, EnterAndDoubleClickSendLnEnterAndNothingElse) {
  Fill({"A.QDP", "B.QDP"});
  // Item 0 is selected first, so that Enter has an item to act on and the later double click on
  // item 1 is a real change.
  Send(LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  ClearRecorded();
  Press(Qt::Key_Return);
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_ENTER)})) << "Enter stays with the list: no default button";
  ClearRecorded();
  QTest::mouseDClick(Widget()->viewport(), Qt::LeftButton, {}, Widget()->visualItemRect(Widget()->item(1)).center());
  PumpUntilIdle();
  // The order matters: the selection is reported first, so a program handling LN_ENTER finds the
  // double-clicked item selected.
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT), Notice(LN_ENTER)}));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
}

TEST_F(ListBox, FocusComingAndGoingNotifies) {
  // The focus starts on another control; otherwise giving it to the list might change nothing and
  // send nothing.
  WinSetFocus(HWND_DESKTOP, Item(OkButton));
  PumpUntilIdle();
  ClearRecorded();
  WinSetFocus(HWND_DESKTOP, list_);
  PumpUntilIdle();
  WinSetFocus(HWND_DESKTOP, Item(OkButton));
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(dialog_, {WM_CONTROL}), {Notice(LN_SETFOCUS), Notice(LN_KILLFOCUS)}));
}

// start is the item after which the search begins, LIT_FIRST for the whole list; found is the
// index expected, or LIT_NONE or LIT_ERROR.
struct SearchCase {
  const char* name;
  USHORT flags;
  SHORT start;
  const char* text;
  LONG found;
  friend void PrintTo(const SearchCase& row, std::ostream* os) { *os << row.name; }
};

class ListBoxSearch : public ListBox, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ListBoxSearch, FindsTheFirstMatchAfterTheStart) {
  // The first two items differ only in case, which lets a row tell from the index whether case was
  // respected.
  Fill({"Psalms.QDP", "psalms.qdp", "Proverbs.QDP", "Daily.OFF"});
  const SearchCase& row = GetParam();
  EXPECT_EQ(Send(LM_SEARCHSTRING, MPFROM2SHORT(row.flags, row.start), MPFROMP(row.text)), row.found);
}

// Without flags the whole text must match, in any case. A search from item 0 skips item 0 itself,
// so "psalms.qdp" gives 1 although item 0 matches as well. A search from item 1 looks at 2 and 3,
// finds no "psalms" and goes round to 0. A null text is an error, not a search without a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxSearch,
    ::testing::Values(SearchCase{"CaseSensitiveWholeText", LSS_CASESENSITIVE, LIT_FIRST, "psalms.qdp", 1},
                      SearchCase{"CaseSensitiveMisses", LSS_CASESENSITIVE, LIT_FIRST, "PSALMS.QDP", LIT_NONE},
                      SearchCase{"WholeTextNotAPrefix", LSS_CASESENSITIVE, LIT_FIRST, "Psalms", LIT_NONE},
                      SearchCase{"CaseIgnored", 0, LIT_FIRST, "PSALMS.QDP", 0},
                      SearchCase{"Prefix", LSS_PREFIX, LIT_FIRST, "pro", 2},
                      SearchCase{"PrefixCaseSensitive", LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "pro", LIT_NONE},
                      SearchCase{"Substring", LSS_SUBSTRING, LIT_FIRST, ".off", 3},
                      SearchCase{"SubstringCaseSensitive", LSS_SUBSTRING | LSS_CASESENSITIVE, LIT_FIRST, "qdp", 1},
                      SearchCase{"StartsAfterTheStart", 0, 0, "psalms.qdp", 1},
                      SearchCase{"GoesRound", LSS_PREFIX, 1, "psalms", 0},
                      SearchCase{"NoMatch", LSS_SUBSTRING, LIT_FIRST, "Genesis", LIT_NONE},
                      SearchCase{"NoText", 0, LIT_FIRST, nullptr, LIT_ERROR}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  SHORT index;
  USHORT size;
  LONG copied;
  std::string text;
  friend void PrintTo(const TextCase& row, std::ostream* os) { *os << row.name; }
};

class ListBoxText : public ListBox, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ListBoxText, CopiesWhatFitsWithItsNul) {
  Fill({"Proverbs.QDP"});
  const TextCase& row = GetParam();
  char buffer[32];
  // The buffer is filled with a known character, so any byte the call did not write can be
  // recognised.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(row.index, row.size), MPFROMP(buffer)), row.copied);
  if (row.size > 0) {
    EXPECT_EQ(std::string(buffer), row.text);
  } else {
    EXPECT_EQ(buffer[0], '#') << "a zero-sized buffer is not touched";
  }
  // The largest size in the cases is 31, so the last of the 32 bytes must never change.
  EXPECT_EQ(buffer[sizeof buffer - 1], '#') << "nothing beyond the given size";
}

// The size counts the NUL, the result does not. "Proverbs.QDP" has 12 characters: size 13 holds it
// all, size 5 gives "Prov" and 4, size 1 leaves an empty string and 0. A missing item also writes
// an empty string, unless there is no room even for that.
INSTANTIATE_TEST_SUITE_P(Cases, ListBoxText,
                         ::testing::Values(TextCase{"Whole", 0, 31, 12, "Proverbs.QDP"},
                                           TextCase{"ExactFit", 0, 13, 12, "Proverbs.QDP"},
                                           TextCase{"Cut", 0, 5, 4, "Prov"}, TextCase{"OnlyTheNul", 0, 1, 0, ""},
                                           TextCase{"NoRoom", 0, 0, 0, ""}, TextCase{"NoSuchItem", 3, 31, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBox, TextLengthOfAnItem) {
  Fill({"Proverbs.QDP", ""});
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 12);
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 0);
  // An empty text and a missing item both give 0 when the text is copied; the length tells them
  // apart.
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), LIT_ERROR);
}

TEST_F(ListBox, DeletingChangesTheSelectionSilently) {
  Fill({"A.QDP", "B.QDP", "C.QDP"});
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  ClearRecorded();
  // The answer is the number of items left, which for a bad index is the unchanged count.
  EXPECT_EQ(Send(LM_DELETEITEM, MPFROMSHORT(1)), 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A.QDP", "C.QDP"}));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
  EXPECT_EQ(Send(LM_DELETEITEM, MPFROMSHORT(7)), 2) << "a bad index deletes nothing";
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  // Item 1 is selected and item 0 goes away. The selection stays with its text and so is now index
  // 0.
  Send(LM_DELETEITEM, MPFROMSHORT(0));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 0) << "the selection moves up with its item";
  Send(LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  // From here on only LM_DELETEALL is watched: it takes the selected item away and must still send
  // nothing.
  ClearRecorded();
  EXPECT_EQ(Send(LM_DELETEALL), LONG(TRUE));
  EXPECT_EQ(Send(LM_QUERYITEMCOUNT), 0);
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
  EXPECT_EQ(Send(LM_QUERYTOPINDEX), LIT_NONE);
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

TEST_F(ListBox, WideTextsAreCutUnlessTheListScrollsSideways) {
  const std::string wide(200, 'W');
  Insert(LIT_END, wide.c_str());
  // A second list with LS_HORZSCROLL beside the fixture's list, which has no such style. The same
  // 200 letters are far wider than both, so only the style can make the difference.
  const HWND scrolling = WinCreateWindow(dialog_, WC_LISTBOX, "", LS_HORZSCROLL | WS_VISIBLE, 0, 0, 60, 60, dialog_,
                                         HWND_BOTTOM, 50, nullptr, nullptr);
  WinSendMsg(scrolling, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(wide.c_str()));
  PumpUntilIdle();
  EXPECT_FALSE(Widget()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(static_cast<QListWidget*>(DialogTest::Widget(50))->horizontalScrollBar()->isVisible());
}

// The height a list is given, as its frame, whole items and a rest.
enum class Rest { None, AFewPixels, AlmostAnItem };

// The height given is the frame plus givenItems rows plus the rest; shownItems is how many rows
// must remain of it.
struct HeightCase {
  const char* name;
  ULONG style;
  LONG givenItems;
  Rest rest;
  LONG shownItems;  // 0: the list keeps the height it was given
  friend void PrintTo(const HeightCase& row, std::ostream* os) { *os << row.name; }
};

class ListBoxHeight : public ListBox, public ::testing::WithParamInterface<HeightCase> {
 protected:
  // A list made at x 10, bottom 20, 80 pixels wide, of the case's height.
  HWND MakeList(LONG height) {
    return WinCreateWindow(dialog_, WC_LISTBOX, "", GetParam().style | WS_VISIBLE, 10, 20, 80, height, dialog_,
                           HWND_BOTTOM, 60, nullptr, nullptr);
  }
  static SWP Place(HWND hwnd) {
    SWP place = {};
    WinQueryWindowPos(hwnd, &place);
    return place;
  }
  // Window positions count from the bottom of the parent, so y is the lower edge. Adjusting the
  // height must leave y alone and move only the top. A list that keeps its given height may cut an
  // item, so the check of the viewport is left out for it.
  void ExpectShown(HWND hwnd, LONG given, LONG frame, LONG item) {
    const HeightCase& row = GetParam();
    const SWP place = Place(hwnd);
    EXPECT_EQ(place.x, 10);
    EXPECT_EQ(place.y, 20) << "the bottom edge stays";
    EXPECT_EQ(place.cx, 80);
    if (row.shownItems == 0) {
      EXPECT_EQ(place.cy, given);
      return;
    }
    EXPECT_EQ(place.cy, frame + row.shownItems * item);
    const auto* widget = static_cast<const QListWidget*>(DialogTest::Widget(60));
    EXPECT_EQ(widget->viewport()->height(), row.shownItems * item) << "rows of whole items, none cut";
  }
};

TEST_P(ListBoxHeight, ShowsWholeItemsAndKeepsItsBottomEdge) {
  const HeightCase& row = GetParam();
  // The frame and the item height, measured on the fixture's list.
  Insert(LIT_END, "A.QDP");
  // The frame takes its width once above and once below the items.
  const LONG frame = 2 * Widget()->frameWidth();
  const LONG item = Widget()->visualItemRect(Widget()->item(0)).height();
  // The two rests must differ and stay below one item: with at least 5 pixels to an item, 3 is
  // less than item - 1.
  ASSERT_GT(item, 4);
  const LONG rest = row.rest == Rest::None ? 0 : row.rest == Rest::AFewPixels ? 3 : item - 1;
  // With a frame of 2 and items of 15 pixels, three items and almost a fourth make 2 + 45 + 14 =
  // 61, and the list must shrink to 47.
  const LONG given = frame + row.givenItems * item + rest;

  const HWND made = MakeList(given);
  PumpUntilIdle();
  {
    SCOPED_TRACE("made");
    ExpectShown(made, given, frame, item);
  }
  // A later change of size keeps whole items too.
  WinSetWindowPos(made, NULLHANDLE, 0, 0, 80, frame + item, SWP_SIZE);
  // The step to one item before this makes it a real change of size; setting the height the list
  // already has might do nothing.
  WinSetWindowPos(made, NULLHANDLE, 0, 0, 80, given, SWP_SIZE);
  PumpUntilIdle();
  {
    SCOPED_TRACE("resized");
    ExpectShown(made, given, frame, item);
  }
}

// A list too low for a single item grows to one, where the others lose the part that does not fit.
INSTANTIATE_TEST_SUITE_P(Cases, ListBoxHeight,
                         ::testing::Values(HeightCase{"ExactFit", 0, 3, Rest::None, 3},
                                           HeightCase{"APartOfAnItemIsLeftOut", 0, 3, Rest::AlmostAnItem, 3},
                                           HeightCase{"AFewPixelsAreLeftOut", 0, 4, Rest::AFewPixels, 4},
                                           HeightCase{"LessThanOneItemGrowsToOne", 0, 0, Rest::AFewPixels, 1},
                                           HeightCase{"NoAdjustKeepsTheHeight", LS_NOADJUSTPOS, 3, Rest::AlmostAnItem,
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The columns of an image that hold ink (not the background colour):
// first and last, or -1 and -1 for none.
std::pair<int, int> InkColumns(const QImage& image, QRgb background) {
  std::pair<int, int> ink{-1, -1};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Greys within 60 of the background count as background, so the faint edges of smoothed
      // letters are not taken for ink.
      if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) < 60) continue;
      if (ink.first < 0 || x < ink.first) ink.first = x;
      ink.second = std::max(ink.second, x);
    }
  }
  return ink;
}

// A list 22 dialog units wide, as the point sizes' list is, with its
// vertical scroll bar: the two digits of each item show whole beside the
// bar, as wide as the same text drawn with room to spare.
TEST_F(ListBox, ANarrowListShowsTwoDigitsWhole) {
  const HWND narrow = WinCreateWindow(dialog_, WC_LISTBOX, "", WS_VISIBLE, 10, 10, PmDialogUnitsToPixelsX(22),
                                      PmDialogUnitsToPixelsY(35), dialog_, HWND_BOTTOM, 61, nullptr, nullptr);
  // The sizes 6 to 90 are 85 items, far more than fit, which brings up the scroll bar that takes
  // room from the text.
  for (int size = 6; size <= 90; ++size) {
    const std::string text = (size < 10 ? "0" : "") + std::to_string(size);
    WinSendMsg(narrow, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text.c_str()));
  }
  PumpUntilIdle();
  auto* widget = static_cast<QListWidget*>(DialogTest::Widget(61));
  ASSERT_TRUE(widget->verticalScrollBar()->isVisible());
  const QImage shown = widget->viewport()->grab().toImage();
  const QRgb background = widget->palette().color(QPalette::Base).rgb();
  for (int row = 0; row < 3; ++row) {
    const QString text = widget->item(row)->text();
    SCOPED_TRACE(text.toStdString());
    QImage whole(200, shown.height(), QImage::Format_RGB32);
    whole.fill(background);
    {
      // The painter has to end before the image is read, hence the block around it.
      QPainter painter(&whole);
      painter.setFont(widget->font());
      painter.setPen(Qt::black);
      painter.drawText(QRect(20, 0, 180, whole.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const auto [wholeFirst, wholeLast] = InkColumns(whole, background);
    // The row is cut to the grabbed image, because copying beyond an image's edge fills in pixels
    // that could pass for ink.
    const auto [first, last] = InkColumns(shown.copy(widget->visualItemRect(widget->item(row)) & shown.rect()),
                                          background);
    ASSERT_GE(first, 0) << "the row shows nothing";
    // Widths are compared and not positions, since the reference text starts at its own x of 20.
    EXPECT_EQ(last - first, wholeLast - wholeFirst) << "the text is cut";
    EXPECT_LT(last, shown.width() - 1) << "the text touches the scroll bar";
  }
}

// Ink columns of each x of a row: whether any pixel of that column differs
// from the background.
std::vector<bool> InkByColumn(const QImage& row, QRgb background) {
  std::vector<bool> ink(size_t(row.width()), false);
  for (int x = 0; x < row.width(); ++x) {
    for (int y = 0; y < row.height(); ++y) {
      if (std::abs(qGray(row.pixel(x, y)) - qGray(background)) >= 60) ink[size_t(x)] = true;
    }
  }
  return ink;
}

// A tab starts a column at the right edge: the text after it ends at the
// row's right edge, whole, and a text before it too long for the rest of
// the row is cut short with room left before the column.
TEST_F(ListBox, ATabStartsAColumnAtTheRightEdge) {
  const HWND wide = WinCreateWindow(dialog_, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 300, 120, dialog_, HWND_BOTTOM, 62,
                                    nullptr, nullptr);
  const std::string longTitle(80, 'W');
  // One row with room to spare, one whose first text is far too long, and one without a tab to
  // compare with.
  for (const std::string& text : {std::string("Title\tFILE.QDP"), longTitle + "\tFILE.QDP", std::string("Title")}) {
    WinSendMsg(wide, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text.c_str()));
  }
  PumpUntilIdle();
  auto* widget = static_cast<QListWidget*>(DialogTest::Widget(62));
  EXPECT_EQ(widget->item(0)->text().toStdString(), "Title\tFILE.QDP") << "the item's text is kept as given";
  // A screen reader gets a comma in place of the tab. A text without a tab needs no reading of its
  // own, so that role stays empty.
  EXPECT_EQ(widget->item(0)->data(Qt::AccessibleTextRole).toString().toStdString(), "Title, FILE.QDP");
  EXPECT_FALSE(widget->item(2)->data(Qt::AccessibleTextRole).isValid()) << "a text without a tab read otherwise";
  const QImage shown = widget->viewport()->grab().toImage();
  const QRgb background = widget->palette().color(QPalette::Base).rgb();
  const int columnWidth = widget->fontMetrics().horizontalAdvance(QStringLiteral("FILE.QDP"));
  const auto rowInk = [&](int row) {
    return InkByColumn(shown.copy(widget->visualItemRect(widget->item(row)) & shown.rect()), background);
  };
  const std::vector<bool> first = rowInk(0), cut = rowInk(1), plain = rowInk(2);
  const int width = int(first.size());
  const auto lastInk = [](const std::vector<bool>& ink) {
    // Searching backwards, base() points one past the last ink: with ink last in column 7 it
    // stands at 8, and the result is 7. A row without ink gives -1.
    return int(std::find(ink.rbegin(), ink.rend(), true).base() - ink.begin()) - 1;
  };
  EXPECT_GE(lastInk(first), width - 8) << "the column does not reach the right edge";
  EXPECT_LT(lastInk(plain), width / 2) << "a text without a tab is not at the left";
  // The column's own room, and the gap before it, in the cut row: ink in
  // the column, none in the gap just before it.
  const int columnStart = width - 2 - columnWidth;
  // With a row of 290 pixels and a column text of 60 the column starts at 228. Ink must be found
  // from there on, and none in columns 222 to 226 just before it.
  EXPECT_TRUE(std::find(cut.begin() + columnStart, cut.end(), true) != cut.end()) << "the column is gone";
  EXPECT_TRUE(std::find(cut.begin() + columnStart - 6, cut.begin() + columnStart - 1, true) ==
              cut.begin() + columnStart - 1)
      << "the long text runs into the column";
  // Keeps the gap check honest: a long text left out altogether would leave the gap empty too.
  EXPECT_TRUE(cut[5]) << "the long text is not shown at all";
}

TEST_F(ListBox, TopIndexScrolls) {
  // With 100 items there are enough below number 40 for it to stand at the very top.
  for (int i = 0; i < 100; ++i) Insert(LIT_END, std::to_string(i).c_str());
  EXPECT_EQ(Send(LM_QUERYTOPINDEX), 0);
  Send(LM_SETTOPINDEX, MPFROMSHORT(40));
  EXPECT_EQ(Send(LM_QUERYTOPINDEX), 40);
}

TEST_F(ListBox, ASelectionMadeBeforeTheDialogIsShownComesIntoView) {
  // As a dialog fills its lists in WM_INITDLG: loaded, not yet shown.
  const HWND dialog = WinLoadDlg(HWND_DESKTOP, 0, WinDefDlgProc, 0, ControlsDialog, nullptr);
  ASSERT_NE(dialog, 0u);
  const HWND list = WinWindowFromID(dialog, List);
  for (int i = 0; i < 100; ++i)
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(std::to_string(i).c_str()));
  // Selected while the list has not been laid out yet, so scrolling to the item has to happen, or
  // be done again, when the dialog is shown.
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(60), MPFROMSHORT(TRUE));
  WinShowWindow(dialog, TRUE);
  PumpUntilIdle();
  auto* widget = static_cast<QListWidget*>(PmWidgetOfWindow(list));
  // The item's rectangle is in viewport coordinates and must lie inside completely; a row cut at
  // the edge does not count as in view.
  EXPECT_TRUE(widget->viewport()->rect().contains(widget->visualItemRect(widget->item(60))))
      << "top index " << LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID));
  // This dialog was loaded beside the fixture's own, so the test destroys it itself.
  WinDestroyWindow(dialog);
}

}  // namespace
