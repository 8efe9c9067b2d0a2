// SPDX-License-Identifier: GPL-2.0-or-later
// Window timers: each (window, id) has a QTimer that posts WM_TIMER (mp1 =
// the id) to the window. As on the platform, a timer has at most one
// WM_TIMER waiting in the queue; ticks while one waits are dropped.
#include <QCoreApplication>
#include <QTimer>
#include <map>
#include <memory>

#include "seams/seam_calls.h"
#include "win/core.h"

namespace {

using TimerKey = std::pair<HWND, ULONG>;

std::map<TimerKey, std::unique_ptr<QTimer>>& Timers() {
  static std::map<TimerKey, std::unique_ptr<QTimer>> timers;
  return timers;
}

void Tick(HWND hwnd, ULONG id) {
  const MPARAM mp1 = MPFROMSHORT(id);
  if (!PmMessageWaiting(hwnd, WM_TIMER, mp1)) WinPostMsg(hwnd, WM_TIMER, mp1, MPVOID);
}

}  // namespace

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  if (PmSeamCallFails(PmSeamCall::WinStartTimer)) return 0;
  // A timer needs a window and an id that fits WM_TIMER's 16 bits.
  if (!hab || !QCoreApplication::instance() || !PmFindWindow(hwnd) || idTimer == 0 || idTimer > 0xFFFF) return 0;
  std::unique_ptr<QTimer>& timer = Timers()[TimerKey(hwnd, idTimer)];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [hwnd, idTimer] { Tick(hwnd, idTimer); });
  }
  timer->start(int(std::min<ULONG>(dtTimeout, 0x7FFFFFFF)));
  return idTimer;
}

BOOL WinStopTimer(HAB /*hab*/, HWND hwnd, ULONG idTimer) {
  return Timers().erase(TimerKey(hwnd, idTimer)) ? TRUE : FALSE;
}

void PmStopWindowTimers(HWND hwnd) {
  auto& timers = Timers();
  timers.erase(timers.lower_bound(TimerKey(hwnd, 0)), timers.upper_bound(TimerKey(hwnd, 0xFFFFFFFFu)));
}

void PmStopAllTimers() { Timers().clear(); }
