// SPDX-License-Identifier: GPL-2.0-or-later
// Where WinMessageBox goes: the test interceptor, the window system's
// presenter, or standard error with the answer of an unattended box.
#include "pm/msgbox.h"

#include <gtest/gtest.h>

#include <string>

#include "base/routing.h"
#include "support/msgbox_recorder.h"

namespace {

// While the recorder lives, its answer is returned whatever buttons the box has: the MB_OK box
// below gets MBID_YES too. Null text and caption are recorded as empty strings.
TEST(MessageBoxTest, TheInterceptorRecordsTheCallAndGivesTheAnswer) {
  MessageBoxRecorder recorder(MBID_YES);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 77, "Delete it?", "Question", 5, MB_YESNO | MB_ERROR), ULONG(MBID_YES));
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, nullptr, nullptr, 0, MB_OK), ULONG(MBID_YES));
  ASSERT_EQ(recorder.calls().size(), 2u);
  const PmMessageBoxCall& first = recorder.calls()[0];
  EXPECT_EQ(first.parent, HWND_DESKTOP);
  EXPECT_EQ(first.owner, 77u);
  EXPECT_EQ(first.text, "Delete it?");
  EXPECT_EQ(first.caption, "Question");
  EXPECT_EQ(first.id, 5u);
  EXPECT_EQ(first.style, ULONG(MB_YESNO | MB_ERROR));
  EXPECT_EQ(recorder.calls()[1].text, "");
  EXPECT_EQ(recorder.calls()[1].caption, "");
}

// At namespace scope because the presenter is a plain function, with no object to keep a count in.
ULONG PresentedCount = 0;
// Answers MBID_RETRY only for owner 9 with the text "shown", so an argument passed on wrongly
// shows up as MBID_ERROR. The text is read only when the owner is 9, and must not be null then.
ULONG PresentAsRetry(HWND, HWND owner, PCSZ text, PCSZ, ULONG, ULONG) {
  ++PresentedCount;
  return owner == 9 && std::string(text) == "shown" ? MBID_RETRY : MBID_ERROR;
}

TEST(MessageBoxTest, ThePresenterShowsBoxesWhenNoTestIntercepts) {
  PresentedCount = 0;
  PmSetMessageBoxPresenter(PresentAsRetry);
  {
    // The inner block ends the interception before the presenter's turn.
    MessageBoxRecorder recorder;
    WinMessageBox(HWND_DESKTOP, 9, "intercepted", "c", 0, MB_OK);
  }
  EXPECT_EQ(PresentedCount, 0u);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 9, "shown", "c", 0, MB_RETRYCANCEL), ULONG(MBID_RETRY));
  EXPECT_EQ(PresentedCount, 1u);
  // Without this the tests below would reach PresentAsRetry instead of standard error.
  PmSetMessageBoxPresenter(nullptr);
}

TEST(MessageBoxTest, WithoutAWindowSystemTheBoxGoesToStandardError) {
  testing::internal::CaptureStderr();
  // Code page 850: 0x82 is e acute, 0x9C the pound sign.
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                "Caf\x82 costs \x9C"
                "1",
                "Uh oh...", 0, MB_OK | MB_INFORMATION);
  // The box becomes one line, "caption: text", in UTF-8: 0x82 turns into C3 A9 and 0x9C into C2
  // A3. The "1" is a literal of its own because a hex escape would take it in as a further digit.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Uh oh...: Caf\xC3\xA9 costs \xC2\xA3"
            "1\n");
}

TEST(MessageBoxTest, AnUnattendedBoxDeclinesWhatItAsks) {
  struct Row {
    const char* name;
    ULONG style;
    ULONG answer;
  };
  // Cancel is the answer wherever the box has that button; otherwise No, Abort or the single
  // button. The icon and default button bits in some styles must not change this.
  const Row rows[] = {
      {"OK", MB_OK | MB_WARNING, MBID_OK},
      {"OK, Cancel", MB_OKCANCEL, MBID_CANCEL},
      {"Retry, Cancel", MB_RETRYCANCEL, MBID_CANCEL},
      {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, MBID_ABORT},
      {"Yes, No", MB_YESNO | MB_ERROR, MBID_NO},
      {"Yes, No, Cancel", MB_YESNOCANCEL, MBID_CANCEL},
      {"Cancel", MB_CANCEL, MBID_CANCEL},
      {"Enter", MB_ENTER, MBID_ENTER},
      {"Enter, Cancel", MB_ENTERCANCEL | MB_DEFBUTTON2, MBID_CANCEL},
  };
  for (const Row& row : rows) {
    // Captured and released for each row, since googletest allows one capture of standard error at
    // a time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "caption", 0, row.style), row.answer) << row.name;
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
