// List boxes: inserting sorted and unsorted, selection and LN_SELECT (also
// for LM_SELECTITEM, exactly once and before it returns), LN_ENTER on Enter
// and double click, searching, texts cut to the caller's buffer, deleting.
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <string>

#include "support/win/dialog_fixture.h"

namespace {

class ListBox : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(Open(ControlsDialog), 0u);
    list_ = Item(List);
  }

  LONG Send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
    return LONG(LONGFROMMR(WinSendMsg(list_, msg, mp1, mp2)));
  }
  LONG Insert(SHORT where, const char* text) { return Send(LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text)); }
  std::string Text(SHORT index) {
    char buffer[256];
    Send(LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof buffer), MPFROMP(buffer));
    return buffer;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (LONG i = 0; i < Send(LM_QUERYITEMCOUNT); ++i) texts.push_back(Text(SHORT(i)));
    return texts;
  }
  void Fill(const std::vector<const char*>& texts) {
    for (const char* text : texts) Insert(LIT_END, text);
    ClearRecorded();
  }
  QListWidget* Widget() const { return static_cast<QListWidget*>(DialogTest::Widget(List)); }
  ExpectedMessage Notice(USHORT code) const { return {WM_CONTROL, Via::Sent, Pair(List, code), ULONG_PTR(list_)}; }

  HWND list_ = 0;
};

struct InsertCase {
  const char* name;
  std::vector<std::pair<SHORT, const char*>> inserts;
  std::vector<LONG> returned;
  std::vector<std::string> order;
};

class ListBoxInsert : public ListBox, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ListBoxInsert, PutsEachItemWhereAskedAndReturnsItsIndex) {
  const InsertCase& row = GetParam();
  std::vector<LONG> returned;
  for (const auto& [where, text] : row.inserts) returned.push_back(Insert(where, text));
  EXPECT_EQ(returned, row.returned);
  EXPECT_EQ(Texts(), row.order);
  ASSERT_EQ(Widget()->count(), int(row.order.size()));
  for (int i = 0; i < Widget()->count(); ++i) EXPECT_EQ(Widget()->item(i)->text().toStdString(), row.order[i]);
  EXPECT_TRUE(SameMessages(Notifications(), {}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxInsert,
    ::testing::Values(
        InsertCase{"AscendingIgnoresCaseThenBytes",
                   {{LIT_SORTASCENDING, "beta"}, {LIT_SORTASCENDING, "Alpha"}, {LIT_SORTASCENDING, "alpha"},
                    {LIT_SORTASCENDING, "Gamma"}, {LIT_SORTASCENDING, "A.QDP"}},
                   {0, 0, 1, 3, 0},
                   {"A.QDP", "Alpha", "alpha", "beta", "Gamma"}},
        InsertCase{"Descending",
                   {{LIT_SORTDESCENDING, "b"}, {LIT_SORTDESCENDING, "c"}, {LIT_SORTDESCENDING, "a"}},
                   {0, 0, 2},
                   {"c", "b", "a"}},
        InsertCase{"TwoDigitSizesSortAsNumbers",
                   {{LIT_SORTASCENDING, "10"}, {LIT_SORTASCENDING, "06"}, {LIT_SORTASCENDING, "90"},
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
  Insert(LIT_END, "Gr\x81\xE1" "e");  // "Grüße" in code page 850
  EXPECT_EQ(Widget()->item(0)->text(), QString::fromUtf8("Grüße"));
  EXPECT_EQ(Text(0), "Gr\x81\xE1" "e");
}

TEST_F(ListBox, ProgrammaticSelectionNotifiesOnceBeforeReturning) {
  Fill({"A.QDP", "B.QDP", "C.QDP"});
  std::vector<LONG> seenInside;
  SetRecorderHandler([&](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == LN_SELECT) seenInside.push_back(SHORT(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST))));
    return std::nullopt;
  });
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)), LONG(TRUE));
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT)}));
  EXPECT_EQ(seenInside, std::vector<LONG>{1});

  ClearRecorded();
  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE)), LONG(TRUE));
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Notifications(), {})) << "selecting the selected item changes nothing";

  EXPECT_EQ(Send(LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)), LONG(TRUE));
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT)}));
  EXPECT_EQ(seenInside, (std::vector<LONG>{1, LIT_NONE}));
  const LONG none = Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST));
  EXPECT_EQ(none, LIT_NONE) << "the whole result reads negative";
  EXPECT_EQ(SHORT(none & 0xFFFF), LIT_NONE) << "and so do its low 16 bits";
}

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
  EXPECT_TRUE(SameMessages(RecordedFor(dialog_, {WM_CONTROL}), {Notice(LN_SELECT), Notice(LN_SELECT)}));
}

TEST_F(ListBox, EnterAndDoubleClickSendLnEnterAndNothingElse) {
  Fill({"A.QDP", "B.QDP"});
  Send(LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  ClearRecorded();
  Press(Qt::Key_Return);
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_ENTER)})) << "Enter stays with the list: no default button";
  ClearRecorded();
  QTest::mouseDClick(Widget()->viewport(), Qt::LeftButton, {}, Widget()->visualItemRect(Widget()->item(1)).center());
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(Notifications(), {Notice(LN_SELECT), Notice(LN_ENTER)}));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 1);
}

TEST_F(ListBox, FocusComingAndGoingNotifies) {
  WinSetFocus(HWND_DESKTOP, Item(OkButton));
  PumpUntilIdle();
  ClearRecorded();
  WinSetFocus(HWND_DESKTOP, list_);
  PumpUntilIdle();
  WinSetFocus(HWND_DESKTOP, Item(OkButton));
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(dialog_, {WM_CONTROL}), {Notice(LN_SETFOCUS), Notice(LN_KILLFOCUS)}));
}

struct SearchCase {
  const char* name;
  USHORT flags;
  SHORT start;
  const char* text;
  LONG found;
};

class ListBoxSearch : public ListBox, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ListBoxSearch, FindsTheFirstMatchAfterTheStart) {
  Fill({"Psalms.QDP", "psalms.qdp", "Proverbs.QDP", "Daily.OFF"});
  const SearchCase& row = GetParam();
  EXPECT_EQ(Send(LM_SEARCHSTRING, MPFROM2SHORT(row.flags, row.start), MPFROMP(row.text)), row.found);
}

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
};

class ListBoxText : public ListBox, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ListBoxText, CopiesWhatFitsWithItsNul) {
  Fill({"Proverbs.QDP"});
  const TextCase& row = GetParam();
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(Send(LM_QUERYITEMTEXT, MPFROM2SHORT(row.index, row.size), MPFROMP(buffer)), row.copied);
  if (row.size > 0) {
    EXPECT_EQ(std::string(buffer), row.text);
  } else {
    EXPECT_EQ(buffer[0], '#') << "a zero-sized buffer is not touched";
  }
  EXPECT_EQ(buffer[sizeof buffer - 1], '#') << "nothing beyond the given size";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListBoxText,
                         ::testing::Values(TextCase{"Whole", 0, 31, 12, "Proverbs.QDP"},
                                           TextCase{"ExactFit", 0, 13, 12, "Proverbs.QDP"},
                                           TextCase{"Cut", 0, 5, 4, "Prov"},
                                           TextCase{"OnlyTheNul", 0, 1, 0, ""},
                                           TextCase{"NoRoom", 0, 0, 0, ""},
                                           TextCase{"NoSuchItem", 3, 31, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBox, TextLengthOfAnItem) {
  Fill({"Proverbs.QDP", ""});
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 12);
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 0);
  EXPECT_EQ(Send(LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2)), LIT_ERROR);
}

TEST_F(ListBox, DeletingChangesTheSelectionSilently) {
  Fill({"A.QDP", "B.QDP", "C.QDP"});
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  ClearRecorded();
  EXPECT_EQ(Send(LM_DELETEITEM, MPFROMSHORT(1)), 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A.QDP", "C.QDP"}));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
  EXPECT_EQ(Send(LM_DELETEITEM, MPFROMSHORT(7)), 2) << "a bad index deletes nothing";
  Send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  Send(LM_DELETEITEM, MPFROMSHORT(0));
  EXPECT_EQ(Send(LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 0) << "the selection moves up with its item";
  Send(LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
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
  const HWND scrolling = WinCreateWindow(dialog_, WC_LISTBOX, "", LS_HORZSCROLL | WS_VISIBLE, 0, 0, 60, 60, dialog_,
                                         HWND_BOTTOM, 50, nullptr, nullptr);
  WinSendMsg(scrolling, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(wide.c_str()));
  PumpUntilIdle();
  EXPECT_FALSE(Widget()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(static_cast<QListWidget*>(DialogTest::Widget(50))->horizontalScrollBar()->isVisible());
}

TEST_F(ListBox, TopIndexScrolls) {
  for (int i = 0; i < 100; ++i) Insert(LIT_END, std::to_string(i).c_str());
  EXPECT_EQ(Send(LM_QUERYTOPINDEX), 0);
  Send(LM_SETTOPINDEX, MPFROMSHORT(40));
  EXPECT_EQ(Send(LM_QUERYTOPINDEX), 40);
}

}  // namespace
