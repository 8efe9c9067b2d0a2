// SPDX-License-Identifier: GPL-2.0-or-later
// The queue: sent messages run at once (nested sends too), posted ones wait
// in order for WinGetMsg / WinPeekMsg, WM_QUIT ends the loop, and the
// default procedure turns WM_CLOSE into WM_QUIT.
#include "pm/win.h"
#include "seams/seam.h"
#include "support/win/recorder.h"

namespace {

// The filter tests use these as ranges, so they must stay consecutive and in this order: Probe to
// Nested takes in two messages and leaves Later out.
constexpr ULONG Probe = WM_USER + 1;
constexpr ULONG Nested = WM_USER + 2;
constexpr ULONG Later = WM_USER + 3;

class Queue : public WinTestBase {};

// The handler's result, 21 * 2, comes back through WinSendMsg, and the recorder already holds the
// message although nothing was pumped.
TEST_F(Queue, SentMessageRunsAtOnceAndReturnsTheResult) {
  HWND window = CreateRecorder(HWND_OBJECT);
  SetRecorderHandler([](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
    if (msg == Probe) return MRFROMLONG(LONGFROMMP(mp1) * 2);
    return std::nullopt;
  });
  ClearRecorded();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(window, Probe, MPFROMLONG(21), MPFROMLONG(7))), 42u);
  EXPECT_TRUE(SameMessages(RecordedFor(window), {{Probe, Via::Sent, 21, 7}}));
}

// Later is posted between the two sends but must not run until the queue is pumped, so the first
// list lacks it and the second has it last. Probe stands first because a message is recorded
// before the sends it causes.
TEST_F(Queue, NestedSendsRunInsideTheOuterOne) {
  HWND outer = CreateRecorder(HWND_OBJECT, 1);
  HWND inner = CreateRecorder(HWND_OBJECT, 2);
  SetRecorderHandler([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
    if (hwnd == outer && msg == Probe) {
      WinSendMsg(inner, Nested, MPFROMLONG(1), MPVOID);
      WinPostMsg(inner, Later, MPVOID, MPVOID);
      WinSendMsg(inner, Nested, MPFROMLONG(2), MPVOID);
    }
    return std::nullopt;
  });
  ClearRecorded();
  WinSendMsg(outer, Probe, MPVOID, MPVOID);
  EXPECT_TRUE(SameMessages(RecordedFor(0), {{Probe, Via::Sent}, {Nested, Via::Sent, 1}, {Nested, Via::Sent, 2}}));
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(0),
                           {{Probe, Via::Sent}, {Nested, Via::Sent, 1}, {Nested, Via::Sent, 2}, {Later, Via::Posted}}));
}

// Both windows share one queue, so the order of posting holds across them: a, b, a. Nothing is
// recorded until WinDispatchMsg hands the message to its window.
TEST_F(Queue, PostedMessagesComeOutInOrderWithTheirParameters) {
  HWND a = CreateRecorder(HWND_OBJECT, 1);
  HWND b = CreateRecorder(HWND_OBJECT, 2);
  ASSERT_TRUE(WinPostMsg(a, Probe, MPFROMLONG(1), MPFROMLONG(10)));
  ASSERT_TRUE(WinPostMsg(b, Probe, MPFROMLONG(2), MPFROMLONG(20)));
  ASSERT_TRUE(WinPostMsg(a, Later, MPFROMLONG(3), MPFROMLONG(30)));
  ClearRecorded();
  QMSG qmsg;
  std::vector<HWND> order;
  for (int i = 0; i < 3; ++i) {
    // Zero for the window and for both ends of the range means no filter.
    ASSERT_TRUE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
    order.push_back(qmsg.hwnd);
    WinDispatchMsg(hab_, &qmsg);
  }
  EXPECT_EQ(order, (std::vector<HWND>{a, b, a}));
  EXPECT_TRUE(SameMessages(RecordedFor(0),
                           {{Probe, Via::Posted, 1, 10}, {Probe, Via::Posted, 2, 20}, {Later, Via::Posted, 3, 30}}));
}

// WinGetMsg returns FALSE for WM_QUIT so that a message loop stops, but it still fills in the
// QMSG. The Probe posted earlier comes out first.
TEST_F(Queue, WmQuitEndsWinGetMsg) {
  HWND window = CreateRecorder(HWND_OBJECT);
  WinPostMsg(window, Probe, MPVOID, MPVOID);
  WinPostMsg(window, WM_QUIT, MPVOID, MPVOID);
  QMSG qmsg;
  EXPECT_TRUE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, Probe);
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, ULONG(WM_QUIT));
  EXPECT_EQ(qmsg.hwnd, window);
}

// The default procedure answers 0 and leaves the quit in the queue, addressed to the window that
// was told to close.
TEST_F(Queue, DefaultProcessingOfWmClosePostsWmQuit) {
  HWND window = CreateRecorder(HWND_OBJECT);
  EXPECT_EQ(WinDefWindowProc(window, WM_CLOSE, MPVOID, MPVOID), MRESULT(0));
  QMSG qmsg;
  ASSERT_TRUE(WinPeekMsg(hab_, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, ULONG(WM_QUIT));
  EXPECT_EQ(qmsg.hwnd, window);
}

// The queue is empty when WinGetMsg is called and the timer fires only after 20 milliseconds. The
// call therefore has to keep Qt's event loop running while it waits, or the timer would never
// post. The low word of mp1 is the timer id, 5.
TEST_F(Queue, WinGetMsgWaitsForAMessagePostedFromQtsLoop) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 5, 20), 0u);
  QMSG qmsg;
  ASSERT_TRUE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, ULONG(WM_TIMER));
  EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), 5);
}

// The second peek succeeds only because PM_NOREMOVE left the message in place. The last one fails
// because PM_REMOVE took it, and it returns at once instead of waiting.
TEST_F(Queue, PeekLeavesOrTakesTheMessage) {
  HWND window = CreateRecorder(HWND_OBJECT);
  QMSG qmsg;
  EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, 0, 0, 0, PM_NOREMOVE));
  WinPostMsg(window, Probe, MPFROMLONG(9), MPVOID);
  EXPECT_TRUE(WinPeekMsg(hab_, &qmsg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(WinPeekMsg(hab_, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(LONGFROMMP(qmsg.mp1), 9u);
  EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, 0, 0, 0, PM_REMOVE));
}

struct FilterCase {
  const char* name;
  bool byWindow;  // filter on the parent window
  // Both 0 means any message. With first above last the filter turns round: Later to Probe drops
  // what lies strictly between, here Nested, and passes the two ends.
  ULONG first, last;
  std::vector<ULONG> taken;  // the messages a PM_REMOVE peek loop takes, in order
  // Makes googletest print the row's name in place of the raw bytes of the struct.
  friend void PrintTo(const FilterCase& row, std::ostream* os) { *os << row.name; }
};

class QueueFilter : public Queue, public ::testing::WithParamInterface<FilterCase> {};

// Posted in this order: Probe to the parent, Nested to its child, Later to a
// stranger.
TEST_P(QueueFilter, PeekTakesOnlyWhatPassesTheFilter) {
  const FilterCase& row = GetParam();
  HWND parent = CreateRecorder(HWND_DESKTOP, 1, 0);
  HWND child = CreateRecorder(parent, 2);
  HWND stranger = CreateRecorder(HWND_OBJECT, 3);
  WinPostMsg(parent, Probe, MPVOID, MPVOID);
  WinPostMsg(child, Nested, MPVOID, MPVOID);
  WinPostMsg(stranger, Later, MPVOID, MPVOID);
  std::vector<ULONG> taken;
  QMSG qmsg;
  // Ends when nothing left in the queue passes the filter; messages that do not pass stay there.
  // Each window was posted a different message, so the number alone tells which one was reached.
  while (WinPeekMsg(hab_, &qmsg, row.byWindow ? parent : 0, row.first, row.last, PM_REMOVE)) {
    taken.push_back(qmsg.msg);
  }
  EXPECT_EQ(taken, row.taken);
}

// The last row needs both filters: the range Nested to Later would admit two messages, but Later
// belongs to the stranger, so only Nested is taken.
INSTANTIATE_TEST_SUITE_P(Filters, QueueFilter,
                         ::testing::Values(FilterCase{"NoFilter", false, 0, 0, {Probe, Nested, Later}},
                                           FilterCase{"WindowAndItsChildren", true, 0, 0, {Probe, Nested}},
                                           FilterCase{"OneMessage", false, Nested, Nested, {Nested}},
                                           FilterCase{"RangeOfTwo", false, Probe, Nested, {Probe, Nested}},
                                           FilterCase{"ReversedRangeTakesOutside", false, Later, Probe, {Probe, Later}},
                                           FilterCase{"WindowAndRange", true, Nested, Later, {Nested}}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// The quit has no window and lies outside the range asked for, so it matches neither part of the
// filter. It has to pass all the same, or a loop with a filter could not be ended.
TEST_F(Queue, WmQuitPassesEveryFilter) {
  HWND window = CreateRecorder(HWND_OBJECT);
  WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
  QMSG qmsg;
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, window, Probe, Probe));
  EXPECT_EQ(qmsg.msg, ULONG(WM_QUIT));
}

// Neither call reaches the recorder: posting reports FALSE, while sending has only its result to
// answer with and gives 0.
TEST_F(Queue, PostingToAStaleWindowFails) {
  HWND window = CreateRecorder(HWND_OBJECT);
  WinDestroyWindow(window);
  EXPECT_FALSE(WinPostMsg(window, Probe, MPVOID, MPVOID));
  EXPECT_EQ(WinSendMsg(window, Probe, MPVOID, MPVOID), MRESULT(0));
}

// WinGetMsg must return FALSE here rather than wait, since no message could ever arrive.
TEST_F(Queue, WithoutAQueueNothingIsPostedOrTaken) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_TRUE(WinDestroyMsgQueue(hmq_));
  EXPECT_FALSE(WinPostMsg(window, Probe, MPVOID, MPVOID));
  QMSG qmsg;
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
  // Gives the base fixture a live queue again, because hmq_ still held the handle destroyed above.
  hmq_ = WinCreateMsgQueue(hab_, 0);
}

// Probe is posted behind the quit and is still delivered, so the pump steps over WM_QUIT instead
// of stopping at it or taking it. The WinGetMsg below then finds the quit and returns FALSE.
TEST_F(Queue, PumpLeavesWmQuitWaiting) {
  HWND window = CreateRecorder(HWND_OBJECT);
  WinPostMsg(window, WM_QUIT, MPVOID, MPVOID);
  WinPostMsg(window, Probe, MPVOID, MPVOID);
  ClearRecorded();
  PumpUntilIdle();
  EXPECT_TRUE(SameMessages(RecordedFor(window), {{Probe, Via::Posted}}));
  QMSG qmsg;
  EXPECT_FALSE(WinGetMsg(hab_, &qmsg, 0, 0, 0));
}

// Uses no fixture, because the set-up calls themselves are under test. Each failure is switched on
// for one call and off straight after; left on, it would break the next step here and other tests.
// The second WinTerminate fails because the handle has already been given up.
TEST(QueueSetup, FailingCallsGiveZero) {
  PmSeamFailCall(PmSeamCall::WinInitialize, true);
  EXPECT_EQ(WinInitialize(0), 0u);
  PmSeamFailCall(PmSeamCall::WinInitialize, false);
  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  PmSeamFailCall(PmSeamCall::WinCreateMsgQueue, true);
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u);
  PmSeamFailCall(PmSeamCall::WinCreateMsgQueue, false);
  PmSeamFailCall(PmSeamCall::WinRegisterClass, true);
  EXPECT_FALSE(RegisterRecorderClass(hab));
  PmSeamFailCall(PmSeamCall::WinRegisterClass, false);
  EXPECT_TRUE(WinTerminate(hab));
  EXPECT_FALSE(WinTerminate(hab));
}

}  // namespace
