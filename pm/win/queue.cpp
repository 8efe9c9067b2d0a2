// SPDX-License-Identifier: GPL-2.0-or-later
// The message queue of the one thread: posted messages wait here in order
// until WinGetMsg or WinPeekMsg takes them. While none is waiting, WinGetMsg
// runs Qt's event loop, whose events become sent or posted messages.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <deque>

#include "seams/seam.h"
#include "seams/seam_calls.h"
#include "win/core.h"
#include "win/dde_bus.h"

namespace {

constexpr HMQ TheQueue = 0x200;
// A runaway poster fills the queue up to here; then WinPostMsg fails, as
// on the platform when a queue is full.
constexpr size_t MaxWaiting = 65536;
// PmSeamPumpUntilIdle gives up after this many rounds (a zero-period timer
// is never idle).
constexpr int MaxPumpRounds = 1000;

struct Queue {
  bool exists = false;
  std::deque<QMSG> waiting;
};

Queue& TheMessageQueue() {
  static Queue queue;
  return queue;
}

ULONG Milliseconds() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return ULONG(clock.elapsed());
}

bool IsWithin(HWND hwnd, HWND ancestor) {
  for (PmWindow* window = PmFindWindow(hwnd); window; window = PmFindWindow(window->parent)) {
    if (window->hwnd == ancestor) return true;
  }
  return false;
}

// Whether a message passes a filter of WinGetMsg/WinPeekMsg. A window filter
// takes the window and its descendants; a message range first..last takes
// the messages in it (0, 0: all), a reversed range those outside it. WM_QUIT
// passes every filter, so a filtered loop still ends.
bool Matches(const QMSG& qmsg, HWND hwndFilter, ULONG first, ULONG last) {
  if (qmsg.msg == WM_QUIT) return true;
  if (hwndFilter && !IsWithin(qmsg.hwnd, hwndFilter)) return false;
  if (first == 0 && last == 0) return true;
  return first <= last ? qmsg.msg >= first && qmsg.msg <= last : qmsg.msg >= first || qmsg.msg <= last;
}

// Finds the first waiting message that passes the filter; removes it when
// asked. With skipQuit, WM_QUIT is passed over and left waiting.
bool Take(QMSG* out, HWND hwndFilter, ULONG first, ULONG last, bool remove, bool skipQuit) {
  std::deque<QMSG>& waiting = TheMessageQueue().waiting;
  for (auto at = waiting.begin(); at != waiting.end(); ++at) {
    if ((skipQuit && at->msg == WM_QUIT) || !Matches(*at, hwndFilter, first, last)) continue;
    if (out) *out = *at;
    if (remove) waiting.erase(at);
    return true;
  }
  return false;
}

void WaitForEvents(QEventLoop::ProcessEventsFlags flags) {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->processEvents(flags);
}

// Dispatches the messages waiting now, except WM_QUIT; true when there was one.
bool DispatchWaiting() {
  size_t count = TheMessageQueue().waiting.size();
  bool any = false;
  QMSG qmsg;
  while (count-- > 0 && Take(&qmsg, 0, 0, 0, true, true)) {
    PmDispatchPosted(qmsg);
    any = true;
  }
  return any;
}

}  // namespace

HMQ WinCreateMsgQueue(HAB hab, LONG /*cmsg*/) {
  if (!hab || !QCoreApplication::instance() || PmSeamCallFails(PmSeamCall::WinCreateMsgQueue)) return 0;
  TheMessageQueue().exists = true;
  return TheQueue;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  if (hmq != TheQueue || !TheMessageQueue().exists) return FALSE;
  PmDropQueue();
  return TRUE;
}

// Messages never dispatched still give back the DDE blocks they carry.
void PmDropQueue() {
  for (const QMSG& qmsg : TheMessageQueue().waiting) PmDdeReleaseReceived(PmDdeNoteReceived(qmsg.msg, qmsg.mp2));
  TheMessageQueue().waiting.clear();
  TheMessageQueue().exists = false;
}

namespace {
QPoint LastPointerPosition;
}

void PmNotePointerPosition(const QPoint& global) { LastPointerPosition = global; }

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Queue& queue = TheMessageQueue();
  if (!queue.exists || (hwnd && !PmFindWindow(hwnd)) || queue.waiting.size() >= MaxWaiting) return FALSE;
  QMSG qmsg{};
  qmsg.hwnd = hwnd;
  qmsg.msg = msg;
  qmsg.mp1 = mp1;
  qmsg.mp2 = mp2;
  qmsg.time = Milliseconds();
  qmsg.ptl = POINTL{LastPointerPosition.x(), PmScreenHeight() - 1 - LastPointerPosition.y()};
  queue.waiting.push_back(qmsg);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  return TRUE;
}

BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  if (!hab || !pqmsg || !TheMessageQueue().exists) return FALSE;
  while (!Take(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true, false)) {
    // Widgets of destroyed windows go here, outside every event handler.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WaitForEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return pqmsg->msg != WM_QUIT;
}

BOOL WinPeekMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  if (!hab || !TheMessageQueue().exists) return FALSE;
  const bool remove = fl & PM_REMOVE;
  if (Take(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove, false)) return TRUE;
  WaitForEvents(QEventLoop::AllEvents);
  return Take(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, remove, false) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, QMSG* pqmsg) { return pqmsg ? PmDispatchPosted(*pqmsg) : MRESULT(0); }

bool PmMessageWaiting(HWND hwnd, ULONG msg, MPARAM mp1) {
  for (const QMSG& qmsg : TheMessageQueue().waiting) {
    if (qmsg.hwnd == hwnd && qmsg.msg == msg && qmsg.mp1 == mp1) return true;
  }
  return false;
}

bool PmQuitWaiting() { return Take(nullptr, 0, WM_QUIT, WM_QUIT, false, false); }

void PmRunModalLoop(const std::function<bool()>& done) {
  while (!done()) {
    const bool dispatched = DispatchWaiting();
    if (done()) break;
    WaitForEvents(dispatched ? QEventLoop::AllEvents : QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

void PmSeamPumpUntilIdle() {
  if (!QCoreApplication::instance()) return;
  for (int round = 0; round < MaxPumpRounds; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const bool events = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
    const bool messages = DispatchWaiting();
    if (!events && !messages) return;
  }
}
