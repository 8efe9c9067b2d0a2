// SPDX-License-Identifier: GPL-2.0-or-later
// The concordance link: sends the scripture reference of one of the shown
// day's readings to the concordance program Tomus ("TOMUS", topic
// "Verses") as one DDE execute request, "[GoTo("reference")]".
#pragma once

#include "pm/dde.h"
#include "pm/os2def.h"

// The conversation with Tomus; all 0 while none is open, which is always
// the case outside SendConcordanceReference.
struct CONCORDANCECONVERSATION {
  HWND ServerWindow;  // the Tomus window that accepted the conversation
  HWND ClientWindow;  // the window that received its acknowledgement
  USHORT Connected;   // 1 while the conversation is open
};
extern CONCORDANCECONVERSATION ConcordanceConversation;

struct PackageEntry;

// The command buffer: the execute string with the longest list of a
// reading's references (links/reference_extraction.h) and the terminator.
constexpr size_t CommandBufferSize = 300;

// Carries out link command 5210, 5220, 5230 or 5240 for hwnd (ClientWindow),
// which owns the message boxes. Any other id does nothing. When no Tomus
// answers, Tomus is started and the command finishes later, on the ticks
// of timer ConcordanceTimerId of hwnd.
void SendConcordanceReference(HWND hwnd, USHORT command);

// Show in Tomus of a reading's menu: sends every reference of the reading,
// as one list, the same way. A reading without one gets "Unable to parse
// Scripture reference." ("Unknown Format"); null does nothing.
void SendReadingToConcordance(HWND hwnd, const PackageEntry* entry);

// The timer of hwnd that retries the link while a started Tomus gets ready.
constexpr ULONG ConcordanceTimerId = 2;
// One tick of that timer: links and sends the waiting reference once Tomus
// answers; shows the "DDE Error" message when it has not answered in time.
void RetryConcordanceLink(HWND hwnd);

// Handles one DDE message of hwnd's conversation and returns what
// WinDefWindowProc gives for it.
MRESULT ConcordanceDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// 1 when a conversation with Tomus is now open for hwnd; 0 when none
// answered or one was already open.
USHORT OpenConcordanceLink(HWND hwnd);
// 1 when an open conversation was closed (WM_DDE_TERMINATE posted), else 0.
USHORT CloseConcordanceLink();
