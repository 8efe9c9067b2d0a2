// SPDX-License-Identifier: GPL-2.0-or-later
// Timers: WM_TIMER arrives with the timer's id, at most one waits in the
// queue per timer, restarting replaces, and timers stop and die with their
// window.
#include <unistd.h>

#include "pm/win.h"
#include "seams/seam.h"
#include "support/win/recorder.h"

namespace {

// Runs real timers on recorder windows that have no widget and counts the WM_TIMER messages that
// arrive, with the timer's id in mp1. Ticks reach a window when the queue is pumped, so tests
// choose between pumping until a tick comes and sleeping first to let several periods pass.
// Periods are a few milliseconds where ticks are wanted and far longer where they must not come.
class Timer : public WinTestBase {
 protected:
  size_t Ticks(HWND hwnd, ULONG id) {
    size_t count = 0;
    // Each comparison adds 0 or 1. Ticks still waiting in the queue are not counted, since they
    // have not been recorded yet.
    for (const RecordedMessage& entry : RecordedFor(hwnd, {WM_TIMER})) count += entry.mp1 == id;
    return count;
  }
};

TEST_F(Timer, TickArrivesPostedWithTheId) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_EQ(WinStartTimer(hab_, window, 1, 10), 1u);
  ASSERT_TRUE(PumpUntil([&] { return Ticks(window, 1) > 0; }));
  const std::vector<RecordedMessage> ticks = RecordedFor(window, {WM_TIMER});
  // More than one tick may have arrived by now, so just the first is compared.
  EXPECT_TRUE(SameMessages({ticks.front()}, {{WM_TIMER, Via::Posted, 1, 0}}));
}

TEST_F(Timer, AtMostOneTickOfATimerWaits) {
  HWND window = CreateRecorder(HWND_OBJECT);
  HWND other = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 3, 5), 0u);
  // Both windows use id 3, which shows that the limit of one waiting tick applies to window and id
  // together.
  ASSERT_NE(WinStartTimer(hab_, other, 3, 5), 0u);
  QMSG qmsg;
  // Let many periods pass without taking anything from the queue.
  for (int i = 0; i < 20; ++i) {
    // The WM_USER filter leaves WM_TIMER messages alone. Twenty rounds of 3 ms make at least 60
    // ms, or twelve periods of 5 ms.
    WinPeekMsg(hab_, &qmsg, 0, WM_USER, WM_USER, PM_NOREMOVE);
    usleep(3000);
  }
  // Stopped timers add nothing more; what already waits stays.
  WinStopTimer(hab_, window, 3);
  WinStopTimer(hab_, other, 3);
  int waitingForWindow = 0, waitingForOther = 0;
  while (WinPeekMsg(hab_, &qmsg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    waitingForWindow += qmsg.hwnd == window;
    waitingForOther += qmsg.hwnd == other;
  }
  EXPECT_EQ(waitingForWindow, 1);
  EXPECT_EQ(waitingForOther, 1);
}

TEST_F(Timer, StoppedTimerSendsNoMore) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 2, 5), 0u);
  ASSERT_TRUE(PumpUntil([&] { return Ticks(window, 2) > 0; }));
  EXPECT_TRUE(WinStopTimer(hab_, window, 2));
  EXPECT_FALSE(WinStopTimer(hab_, window, 2));
  // A tick queued before the stop may still arrive, so it is delivered and cleared first. The 30
  // ms after that would hold six periods.
  PumpUntilIdle();
  ClearRecorded();
  usleep(30000);
  PumpUntilIdle();
  EXPECT_EQ(Ticks(window, 2), 0u);
}

TEST_F(Timer, RestartingTheSameIdReplacesThePeriod) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 4, 5), 0u);
  ASSERT_NE(WinStartTimer(hab_, window, 4, 60000), 0u);
  // Six periods of the first timer would fit in here. No tick at all means that the 60 second
  // period took its place.
  usleep(30000);
  PumpUntilIdle();
  EXPECT_EQ(Ticks(window, 4), 0u);
}

TEST_F(Timer, TwoTimersOfAWindowTickApart) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 1, 5), 0u);
  ASSERT_NE(WinStartTimer(hab_, window, 2, 7), 0u);
  EXPECT_TRUE(PumpUntil([&] { return Ticks(window, 1) > 0 && Ticks(window, 2) > 0; }));
}

TEST_F(Timer, TimersDieWithTheirWindow) {
  HWND window = CreateRecorder(HWND_OBJECT);
  ASSERT_NE(WinStartTimer(hab_, window, 1, 5), 0u);
  WinDestroyWindow(window);
  // The timer went with the window, so there is nothing left to stop.
  EXPECT_FALSE(WinStopTimer(hab_, window, 1));
}

struct BadStart {
  const char* name;
  bool validWindow;
  ULONG id;
  friend void PrintTo(const BadStart& row, std::ostream* os) { *os << row.name; }
};

class TimerRefusal : public Timer, public ::testing::WithParamInterface<BadStart> {};

TEST_P(TimerRefusal, GivesZero) {
  HWND window = GetParam().validWindow ? CreateRecorder(HWND_OBJECT) : HWND(0x7777);
  EXPECT_EQ(WinStartTimer(hab_, window, GetParam().id, 10), 0u);
}

// Each row has one fault: the first has a usable id but no window, the others a real window.
// 0x10000 is one more than 16 bits can hold.
INSTANTIATE_TEST_SUITE_P(Starts, TimerRefusal,
                         ::testing::Values(BadStart{"NoWindow", false, 1}, BadStart{"IdZero", true, 0},
                                           BadStart{"IdTooWide", true, 0x10000}),
                         [](const ::testing::TestParamInfo<BadStart>& info) { return info.param.name; });

TEST_F(Timer, FailingCallGivesZero) {
  HWND window = CreateRecorder(HWND_OBJECT);
  PmSeamFailCall(PmSeamCall::WinStartTimer, true);
  EXPECT_EQ(WinStartTimer(hab_, window, 1, 1000), 0u);
  // The switch outlives the call, so it must be turned off again. The check above is an EXPECT,
  // which lets this line run even after a failure. The same start then succeeds, so the failed one
  // left nothing in its way.
  PmSeamFailCall(PmSeamCall::WinStartTimer, false);
  EXPECT_EQ(WinStartTimer(hab_, window, 1, 1000), 1u);
}

}  // namespace
