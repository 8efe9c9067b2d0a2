// SPDX-License-Identifier: GPL-2.0-or-later
// Tomus as a DDE server on application "TOMUS", topic "Verses": it answers
// WM_DDE_INITIATE, checks [GoTo("reference")] execute requests at once and
// acknowledges them (positively when the reference names a passage), shows
// the newest such passage when the queue gets to it, and answers
// WM_DDE_TERMINATE with WM_DDE_TERMINATE. Each DDE message is also written
// as one short line to standard output (a request's text cut to its start),
// for people and tests watching the conversation.
#pragma once

#include <string>

#include "pm/pm.h"

// Handles a WM_DDE_* message of Tomus's client window.
MRESULT TomusDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// WM_TIMER of the client window: true when the timer was the DDE server's.
bool TomusDdeTimer(HWND hwnd, ULONG id);

// The reference of an execute string [GoTo("reference")] (blanks around it
// allowed); false when it is not one.
bool ParseGoTo(const std::string& command, std::string* reference);
