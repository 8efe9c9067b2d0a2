// SPDX-License-Identifier: GPL-2.0-or-later
// Copy verses: the exact clipboard text of a day, its S + 1 size, and the
// failure paths, which all leave the clipboard closed; Copy this reading.
#include "links/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <utility>
#include <vector>

#include "links/links_fixture.h"
#include "packages/entry_list.h"
#include "pm/pm.h"
#include "seams/seam.h"
#include "shell/globals.h"
#include "support/msgbox_recorder.h"
#include "support/win/recorder.h"

namespace {

// The copy functions take no window or anchor block, so the fixture supplies both through the
// globals hab and MainFrame. The tests then read the result back through ClipboardText.
class ClipboardCopy : public WinTestBase {
 protected:
  void SetUp() override {
    WinTestBase::SetUp();
    hab = hab_;
    MainFrame = CreateRecorder(HWND_DESKTOP, 1, 0);
  }

  void TearDown() override {
    // The failure switches outlive a test, and a failed ASSERT can leave one on; they are turned
    // off here so that the next test starts with working calls.
    PmSeamFailSharedMemory(false);
    PmSeamFailCall(PmSeamCall::WinOpenClipbrd, false);
    PmSeamFailCall(PmSeamCall::WinEmptyClipbrd, false);
    FreeEntryList();
    ShowAnswers = 0;
    hab = 0;
    MainFrame = 0;
    WinTestBase::TearDown();
  }

  // The clipboard's text through the layer, "<none>" when it has none; the
  // clipboard must be closed before (the copy closed it).
  std::string ClipboardText() {
    // A clipboard left open by the copy makes this fail, and the marker text then fails the
    // comparison in the test.
    if (!WinOpenClipbrd(hab_)) return "<still open>";
    const ULONG_PTR text = WinQueryClipbrdData(hab_, CF_TEXT);
    // The string is copied before the clipboard closes, because the pointer belongs to the
    // clipboard and may not be used afterwards.
    std::string result = text ? reinterpret_cast<const char*>(text) : "<none>";
    WinCloseClipbrd(hab_);
    return result;
  }

  MessageBoxRecorder boxes_;
};

const std::string LongText = std::string(200, 'a') + std::string(200, 'b');  // two text pieces

struct CopyCase {
  const char* name;
  std::vector<Reading> readings;
  const char* text;
  ULONG size;  // S + 1
};

// The size counts title, text and reference plus 8 for each reading, and 1 for the terminator. It
// is a bound and not the length: the first row gives 23, while its text takes 14 characters and
// the terminator. An empty list still puts an empty string on the clipboard, which differs from
// having no text.
const CopyCase CopyCases[] = {
    {"TwoEntries", {{"A", "x", "r"}, {"B", "y", "s"}}, "A\nx r\n\nB\ny s\n\n", 1 + (1 + 1 + 1 + 8) * 2},
    {"EmptyReferenceKeepsTheBlank", {{"Psalm", "Praise", ""}}, "Psalm\nPraise \n\n", 1 + 5 + 6 + 8},
    {"HiddenQuizAnswerCopied",
     {{"Daily Bible Quiz", "Who?", "Moses (Exodus 3)", '*'}},
     "Daily Bible Quiz\nWho? Moses (Exodus 3)\n\n",
     1 + 16 + 4 + 16 + 8},
    {"EmptyList", {}, "", 1},
};

TEST_F(ClipboardCopy, TheDayBecomesTheClipboardText) {
  for (const CopyCase& row : CopyCases) {
    SCOPED_TRACE(row.name);
    UseReadings(row.readings);
    EXPECT_EQ(ClipboardTextSize(EntryList), row.size);
    CopyDayToClipboard();
    EXPECT_EQ(ClipboardText(), row.text);
    EXPECT_TRUE(boxes_.calls().empty());
  }
}

TEST_F(ClipboardCopy, TextPiecesJoinWithoutSeparators) {
  UseReadings({{"Long", LongText, "Ref 1"}});
  ASSERT_NE(EntryList->FirstPiece.Next, nullptr);
  EXPECT_EQ(ClipboardTextSize(EntryList), 1 + 4 + 400 + 5 + 8u);
  CopyDayToClipboard();
  EXPECT_EQ(ClipboardText(), "Long\n" + LongText + " Ref 1\n\n");
}

TEST_F(ClipboardCopy, PassagesCopyWithHeadingsAndParagraphsOnLinesOfTheirOwn) {
  // The literal is split after \x1F because a digit following directly would be read as part of
  // the hex escape. The 250 letters push the later codes into the second text piece.
  const std::string coded =
      "Ruth 1 \x1DRuth 1\x1E \x1F"
      "1 Now " +
      std::string(250, 'w') +
      " \x1E\x1F"
      "2 And";
  UseReadings({{"Plan", coded, "(day 1)"}});
  ASSERT_NE(EntryList->FirstPiece.Next, nullptr) << "the codes lie in two pieces";
  EntryList->LayoutCodes = 1;
  CopyDayToClipboard();
  // Each code that begins a heading or paragraph becomes one line break, and the blank before it
  // is dropped. The code before a verse number leaves nothing behind.
  EXPECT_EQ(ClipboardText(), "Plan\nRuth 1\nRuth 1\n1 Now " + std::string(250, 'w') + "\n2 And (day 1)\n\n");
  EntryList->LayoutCodes = 0;
  CopyDayToClipboard();
  EXPECT_EQ(ClipboardText(), "Plan\n" + coded + " (day 1)\n\n")
      << "without the layout byte the text is copied as it is";
}

TEST_F(ClipboardCopy, OneReadingIsCopiedAloneInTheSameForm) {
  UseReadings({{"A", "x", "r"}, {"Long", LongText, "Ref 1"}, {"C", "z", "t"}});
  // The middle reading has a neighbour on both sides, so a copy that ran on through the list would
  // show.
  const PackageEntry* middle = EntryList->Next;
  CopyReadingToClipboard(middle);
  EXPECT_EQ(ClipboardText(), "Long\n" + LongText + " Ref 1\n\n");
  CopyReadingToClipboard(middle->Next);
  EXPECT_EQ(ClipboardText(), "C\nz t\n\n") << "the last reading: nothing follows it";
  CopyReadingToClipboard(nullptr);
  EXPECT_EQ(ClipboardText(), "C\nz t\n\n") << "no reading leaves the clipboard alone";
  PmSeamFailSharedMemory(true);
  CopyReadingToClipboard(EntryList);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_TRUE(IsWarning(boxes_.calls()[0], "Couldn't allocate enough memory.", "Copy error", MainFrame));
  // The earlier text is gone too: the clipboard is emptied before the allocation fails.
  EXPECT_EQ(ClipboardText(), "<none>");
}

TEST_F(ClipboardCopy, OtherProgramsReadTheDayAsUtf8) {
  UseReadings({{"Psalm", "Gr\x81\xE1 Gott", "Ps 1"}});
  CopyDayToClipboard();
  // The two bytes above 0x7F in the reading each become two bytes here, so the text is converted
  // and not passed on raw.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Psalm\nGr\xC3\xBC\xC3\x9F Gott Ps 1\n\n");
}

TEST_F(ClipboardCopy, NoMemoryWarnsAndLeavesTheClipboardEmptyAndClosed) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  UseReadings({{"A", "x", "r"}});
  PmSeamFailSharedMemory(true);
  CopyDayToClipboard();
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_TRUE(IsWarning(boxes_.calls()[0], "Couldn't allocate enough memory.", "Copy error", MainFrame));
  EXPECT_EQ(ClipboardText(), "<none>");
}

// The clipboard cannot be opened or emptied: nothing is shown, the old
// text stays, and the clipboard is left closed.
TEST_F(ClipboardCopy, FailingClipboardShowsNothingAndStaysClosed) {
  const std::pair<const char*, PmSeamCall> failures[] = {{"WinOpenClipbrd", PmSeamCall::WinOpenClipbrd},
                                                         {"WinEmptyClipbrd", PmSeamCall::WinEmptyClipbrd}};
  for (const auto& [name, call] : failures) {
    SCOPED_TRACE(name);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    UseReadings({{"A", "x", "r"}});
    PmSeamFailCall(call, true);
    CopyDayToClipboard();
    // The failure has to end before ClipboardText runs, which opens the clipboard with the same
    // call.
    PmSeamFailCall(call, false);
    EXPECT_TRUE(boxes_.calls().empty());
    EXPECT_EQ(ClipboardText(), "before");
  }
}

}  // namespace
