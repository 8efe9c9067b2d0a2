// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/win/recorder.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "seams/seam.h"

// Records the messages that windows and dialogs receive, in order, for comparison with an expected
// list. Both window procedures log a message through RecordAndHandle, let the test's handler
// answer it, and call the default procedure only when there is no answer. The log and the handler
// are shared by all recording windows, so WinTestBase resets them before and after a test. Posted
// messages get into the log only when the queue is pumped.
const char* const RecorderClass = "TestRecorder";

namespace {

std::vector<RecordedMessage>& Log() {
  static std::vector<RecordedMessage> log;
  return log;
}

RecorderHandler& Handler() {
  static RecorderHandler handler;
  return handler;
}

// Logs the message and gives it to the test's handler, if any.
std::optional<MRESULT> RecordAndHandle(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Logged before the handler runs, so messages that the handler itself causes come after this
  // one, and a message it answers is recorded too.
  Log().push_back(
      RecordedMessage{hwnd, msg, PmSeamDispatchingPosted() ? Via::Posted : Via::Sent, ULONG_PTR(mp1), ULONG_PTR(mp2)});
  return Handler() ? Handler()(hwnd, msg, mp1, mp2) : std::nullopt;
}

MRESULT RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The optional tells an answer of 0 from no answer, so a handler can return MRESULT(0) and still
  // keep the default procedure out.
  if (std::optional<MRESULT> result = RecordAndHandle(hwnd, msg, mp1, mp2)) return *result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct NamedMessage {
  ULONG msg;
  const char* name;
};

// Names for readable reports; a message missing here still shows up, as its number in hex.
constexpr NamedMessage MessageNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SHOW, "WM_SHOW"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_HELP, "WM_HELP"},
    {WM_PAINT, "WM_PAINT"},
    {WM_TIMER, "WM_TIMER"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_CONTROL, "WM_CONTROL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITDLG, "WM_INITDLG"},
    {WM_UPDATEFRAME, "WM_UPDATEFRAME"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
    {WM_BUTTON1UP, "WM_BUTTON1UP"},
    {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
    {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
    {WM_BUTTON2UP, "WM_BUTTON2UP"},
    {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
    {WM_CHAR, "WM_CHAR"},
};

std::string Hex(ULONG_PTR value) {
  char text[32];
  // The cast makes the argument fit %llx whatever the width of ULONG_PTR.
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

const char* ViaName(Via via) {
  switch (via) {
    case Via::Sent: return "sent";
    case Via::Posted: return "posted";
    default: return "any";
  }
}

// Used for expected values only. Recorded ones go straight to Hex, so a real value equal to
// AnyParam is not shown as a wildcard.
std::string Param(ULONG_PTR value) { return value == AnyParam ? "*" : Hex(value); }

// Wildcards count on the expected side only. The window is not compared, so a test that cares
// about it filters with RecordedFor first.
bool RowMatches(const RecordedMessage& got, const ExpectedMessage& want) {
  return got.msg == want.msg && (want.via == Via::Any || want.via == got.via) &&
         (want.mp1 == AnyParam || want.mp1 == got.mp1) && (want.mp2 == AnyParam || want.mp2 == got.mp2);
}

}  // namespace

MRESULT RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (std::optional<MRESULT> result = RecordAndHandle(hwnd, msg, mp1, mp2)) return *result;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BOOL RegisterRecorderClass(HAB hab) { return WinRegisterClass(hab, RecorderClass, RecorderProc, 0, 0); }

HWND CreateRecorder(HWND parent, ULONG id, ULONG style, HWND owner, LONG x, LONG y, LONG cx, LONG cy) {
  return WinCreateWindow(parent, RecorderClass, nullptr, style, x, y, cx, cy, owner, HWND_TOP, id, nullptr, nullptr);
}

void SetRecorderHandler(RecorderHandler handler) { Handler() = std::move(handler); }

// A window of 0 stands for every window and an empty set for every message. The result is a copy
// in order of arrival, which ClearRecorded does not touch.
std::vector<RecordedMessage> RecordedFor(HWND hwnd, const std::set<ULONG>& only) {
  std::vector<RecordedMessage> out;
  for (const RecordedMessage& entry : Log()) {
    if ((hwnd == 0 || entry.hwnd == hwnd) && (only.empty() || only.count(entry.msg))) out.push_back(entry);
  }
  return out;
}

void ClearRecorded() { Log().clear(); }

std::string MessageName(ULONG msg) {
  for (const NamedMessage& entry : MessageNames) {
    if (entry.msg == msg) return entry.name;
  }
  return Hex(msg);
}

::testing::AssertionResult SameMessages(const std::vector<RecordedMessage>& recorded,
                                        const std::vector<ExpectedMessage>& expected) {
  bool same = recorded.size() == expected.size();
  // Lists of different length skip the loop, so expected[i] stays in range; the first mismatch
  // ends it.
  for (size_t i = 0; same && i < recorded.size(); ++i) same = RowMatches(recorded[i], expected[i]);
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream report;
  report << "message sequences differ\n  expected:\n";
  for (const ExpectedMessage& row : expected) {
    report << "    " << MessageName(row.msg) << " " << ViaName(row.via) << " mp1=" << Param(row.mp1)
           << " mp2=" << Param(row.mp2) << "\n";
  }
  report << "  recorded:\n";
  for (const RecordedMessage& row : recorded) {
    report << "    " << MessageName(row.msg) << " " << ViaName(row.via) << " mp1=" << Hex(row.mp1)
           << " mp2=" << Hex(row.mp2) << " (window " << Hex(row.hwnd) << ")\n";
  }
  return ::testing::AssertionFailure() << report.str();
}

void PumpUntilIdle() { PmSeamPumpUntilIdle(); }

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0. The short sleep gives timers and other threads time to move on without a busy
// loop.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    PmSeamPumpUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void WinTestBase::SetUp() {
  hab_ = WinInitialize(0);
  ASSERT_NE(hab_, 0u);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  ASSERT_NE(hmq_, 0u);
  ASSERT_TRUE(RegisterRecorderClass(hab_));
  // The log and the handler outlive a single test, so what came before must not leak into this
  // one.
  ClearRecorded();
  SetRecorderHandler(nullptr);
}

void WinTestBase::TearDown() {
  // The handler goes first: it may refer to locals of the test body, which are gone by now, and
  // ending the queue can still send messages to open windows.
  SetRecorderHandler(nullptr);
  ClearRecorded();
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
}
