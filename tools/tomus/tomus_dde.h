// Tomus as a DDE server on application "TOMUS", topic "Verses": it answers
// WM_DDE_INITIATE, carries out [GoTo("reference")] execute requests and
// acknowledges them, and answers WM_DDE_TERMINATE with WM_DDE_TERMINATE.
// Each DDE message is also written as one line to standard output, for
// people and tests watching the conversation.
#pragma once

#include <string>

#include "pm/pm.h"

// Handles a WM_DDE_* message of Tomus's client window.
MRESULT TomusDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The reference of an execute string [GoTo("reference")] (blanks around it
// allowed, a trailing terminator ignored); false when it is not one.
bool ParseGoTo(const std::string& command, std::string* reference);

// Shows a reference in the window: true when it named a passage of the text.
bool GoToReference(HWND hwnd, const std::string& reference);
