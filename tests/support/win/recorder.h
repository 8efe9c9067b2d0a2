// SPDX-License-Identifier: GPL-2.0-or-later
// Message recording for window-system tests.
//
// A window of the recorder class (RecorderClass) logs every message its
// procedure receives: the window, the message, whether it was sent or
// posted, and both parameters. A test reads the log (RecordedFor) and
// compares it with a table of what it expects (SameMessages), which prints
// both sequences side by side when they differ.
//
// The recorder passes what it does not answer to WinDefWindowProc. A test
// changes that with SetRecorderHandler: the handler sees each message after
// it is logged and returns a result, or std::nullopt to fall through to
// WinDefWindowProc (to nest sends, post from inside a procedure, refuse
// WM_CREATE...).
//
// WinTestBase is a fixture that connects to the window system, creates the
// message queue and registers the recorder class for each test, and takes
// everything down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pm/win.h"

// ---- Recording --------------------------------------------------------------------

extern const char* const RecorderClass;

enum class Via { Sent, Posted, Any };

struct RecordedMessage {
  HWND hwnd;
  ULONG msg;
  Via via;  // Sent or Posted
  ULONG_PTR mp1;
  ULONG_PTR mp2;
};

// Registers the recorder class; FALSE when the window system refuses it.
BOOL RegisterRecorderClass(HAB hab);
// A recorder window: a child of parent (HWND_DESKTOP: a top-level window),
// owned by owner, at (x, y) with size (cx, cy) and the given id and style.
HWND CreateRecorder(HWND parent, ULONG id = 1, ULONG style = WS_VISIBLE, HWND owner = 0, LONG x = 0, LONG y = 0,
                    LONG cx = 100, LONG cy = 100);

// A dialog procedure that logs and hands to the handler like the recorder
// class, and passes what the handler leaves to WinDefDlgProc.
MRESULT RecordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

using RecorderHandler = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;
void SetRecorderHandler(RecorderHandler handler);

// The messages logged so far for one window (every window when hwnd is 0),
// in order; with only given, just those messages.
std::vector<RecordedMessage> RecordedFor(HWND hwnd, const std::set<ULONG>& only = {});
void ClearRecorded();

// ---- Comparing ----------------------------------------------------------------------

// Matches any value of a parameter in an expected row.
constexpr ULONG_PTR AnyParam = ~ULONG_PTR(0);

struct ExpectedMessage {
  ULONG msg;
  Via via = Via::Any;
  ULONG_PTR mp1 = AnyParam;
  ULONG_PTR mp2 = AnyParam;
};

// Success when the recorded sequence has exactly the expected rows, in
// order; otherwise both sequences, with message names, in the failure.
::testing::AssertionResult SameMessages(const std::vector<RecordedMessage>& recorded,
                                        const std::vector<ExpectedMessage>& expected);

// The name of a message ("WM_CHAR"), or its number in hex.
std::string MessageName(ULONG msg);

// Packs two 16-bit values as MPFROM2SHORT does, for expected rows.
constexpr ULONG_PTR Pair(USHORT low, USHORT high) { return ULONG_PTR(low) | (ULONG_PTR(high) << 16); }

// ---- Pumping ------------------------------------------------------------------------

// Handles every waiting message and Qt event until nothing is left.
void PumpUntilIdle();
// Pumps until done() holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// ---- Fixture ------------------------------------------------------------------------

class WinTestBase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HAB hab_ = 0;
  HMQ hmq_ = 0;
};
