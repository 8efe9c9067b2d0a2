// SPDX-License-Identifier: GPL-2.0-or-later
// The clipboard: text in giveable memory goes to the desktop clipboard as
// UTF-8 and the memory is taken over; the clipboard is opened by one caller
// at a time; what other programs put there reads back as code page 850.
#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <string>

#include "pm/clipbrd.h"
#include "pm/dos.h"
#include "seams/seam.h"
#include "support/win/recorder.h"

namespace {

class Clipboard : public WinTestBase {
 protected:
  void TearDown() override {
    PmSeamFailCall(PmSeamCall::WinOpenClipbrd, false);
    PmSeamFailCall(PmSeamCall::WinEmptyClipbrd, false);
    WinCloseClipbrd(hab_);
    WinTestBase::TearDown();
  }

  // Giveable memory holding text and its terminator.
  static char* Giveable(const std::string& text) {
    PVOID memory = nullptr;
    const ULONG flags = PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE;
    EXPECT_EQ(DosAllocSharedMem(&memory, nullptr, ULONG(text.size() + 1), flags), ULONG(NO_ERROR));
    std::memcpy(memory, text.c_str(), text.size() + 1);
    return static_cast<char*>(memory);
  }

  // The clipboard's text as WinQueryClipbrdData gives it, or "<none>".
  std::string Queried() {
    const ULONG_PTR text = WinQueryClipbrdData(hab_, CF_TEXT);
    return text ? std::string(reinterpret_cast<const char*>(text)) : "<none>";
  }
};

struct TextCase {
  const char* name;
  std::string cp850;    // what the program puts on the clipboard
  const char* desktop;  // what other programs read, UTF-8
};

const TextCase TextCases[] = {
    {"PlainAscii", "Genesis 1", "Genesis 1"},
    {"LineFeedsPassAsGiven", "A\nx r\n\n", "A\nx r\n\n"},
    {"Cp850LettersBecomeUtf8", "M\x81nchen \x9C", "M\xC3\xBCnchen \xC2\xA3"},
    {"EmptyText", "", ""},
};

TEST_F(Clipboard, TextReachesTheDesktopAndReadsBackUnchanged) {
  for (const TextCase& row : TextCases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinEmptyClipbrd(hab_));
    char* memory = Giveable(row.cp850);
    EXPECT_TRUE(WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(memory), CF_TEXT, CFI_POINTER));
    EXPECT_EQ(Queried(), row.cp850);
    EXPECT_TRUE(WinCloseClipbrd(hab_));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row.desktop);
  }
}

TEST_F(Clipboard, TheClipboardTakesTheMemoryOver) {
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  char* memory = Giveable("taken");
  ASSERT_TRUE(WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(memory), CF_TEXT, CFI_POINTER));
  // Already freed by the clipboard: a second free is refused.
  EXPECT_EQ(DosFreeMem(memory), ULONG(ERROR_INVALID_PARAMETER));
}

TEST_F(Clipboard, OtherProgramsTextReadsAsCodePage850) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xC3\xA9\nline \xE2\x82\xAC"));
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  // The euro sign has no place in code page 850.
  EXPECT_EQ(Queried(), "caf\x82\nline ?");
}

TEST_F(Clipboard, OpenedByOneCallerAtATime) {
  EXPECT_TRUE(WinOpenClipbrd(hab_));
  EXPECT_FALSE(WinOpenClipbrd(hab_));
  EXPECT_TRUE(WinCloseClipbrd(hab_));
  EXPECT_FALSE(WinCloseClipbrd(hab_));
  EXPECT_TRUE(WinOpenClipbrd(hab_));
}

TEST_F(Clipboard, EmptyingDiscardsTheText) {
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  ASSERT_TRUE(WinEmptyClipbrd(hab_));
  EXPECT_EQ(Queried(), "<none>");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// Calls refused: the memory stays with the caller and the desktop keeps
// what it had.
struct RefusedCase {
  const char* name;
  bool open;
  ULONG fmt;
  ULONG info;
};

const RefusedCase RefusedCases[] = {
    {"ClipboardNotOpen", false, CF_TEXT, CFI_POINTER},
    {"BitmapFormat", true, CF_BITMAP, CFI_POINTER},
    {"HandleInsteadOfPointer", true, CF_TEXT, CFI_HANDLE},
};

TEST_F(Clipboard, RefusedDataStaysWithTheCaller) {
  for (const RefusedCase& row : RefusedCases) {
    SCOPED_TRACE(row.name);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    if (row.open) ASSERT_TRUE(WinOpenClipbrd(hab_));
    char* memory = Giveable("refused");
    EXPECT_FALSE(WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(memory), row.fmt, row.info));
    EXPECT_EQ(DosFreeMem(memory), ULONG(NO_ERROR));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept");
    WinCloseClipbrd(hab_);
  }
}

TEST_F(Clipboard, MemoryNotGivenByTheLayerIsRefused) {
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  char local[] = "on the stack";
  EXPECT_FALSE(WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(local), CF_TEXT, CFI_POINTER));
  EXPECT_FALSE(WinSetClipbrdData(hab_, 0, CF_TEXT, CFI_POINTER));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept");
}

TEST_F(Clipboard, FailingCallsLeaveTheClipboardAlone) {
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  PmSeamFailCall(PmSeamCall::WinOpenClipbrd, true);
  EXPECT_FALSE(WinOpenClipbrd(hab_));
  EXPECT_EQ(WinQueryClipbrdData(hab_, CF_TEXT), 0u);
  PmSeamFailCall(PmSeamCall::WinOpenClipbrd, false);
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  PmSeamFailCall(PmSeamCall::WinEmptyClipbrd, true);
  EXPECT_FALSE(WinEmptyClipbrd(hab_));
  EXPECT_EQ(Queried(), "kept");
}

TEST_F(Clipboard, EndingTheWindowSystemClosesTheClipboard) {
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  ASSERT_TRUE(RegisterRecorderClass(hab_));
  EXPECT_TRUE(WinOpenClipbrd(hab_));
}

}  // namespace
