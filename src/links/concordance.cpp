// SPDX-License-Identifier: GPL-2.0-or-later
// The client side of the conversation with Tomus. Each link command opens
// the conversation, posts one WM_DDE_EXECUTE and terminates at once; the
// server's answers arrive after the record is cleared and are passed over.
// When no Tomus answers, the one installed beside the program is started
// and the link is tried again on a timer until it answers or a few seconds
// have passed; the window goes on painting and answering meanwhile.
#include "links/concordance.h"

#include <cstdio>
#include <cstring>

#include "display/main_window.h"
#include "links/reference_extraction.h"
#include "packages/entry_list.h"
#include "packages/settings_record.h"
#include "pm/pm.h"
#include "pm/process.h"
#include "resources/ids.h"

CONCORDANCECONVERSATION ConcordanceConversation = {0, 0, 0};

namespace {

constexpr PCSZ ServerName = "TOMUS";
constexpr PCSZ TopicName = "Verses";
constexpr PCSZ ItemName = "Verses";
constexpr char TomusProgram[] = "tomus";
constexpr PCSZ NoLinkText = "Unable to link with server. Please make sure that Tomus (1.2 or higher) is running.";
constexpr ULONG LinkRetryMs = 250;
// Tomus reads its Bible module before it answers: about a second, more on
// a loaded machine. After this many retries (10 seconds) the link gives up.
constexpr int LinkRetries = 40;

// The link waiting for a Tomus it started: the reference to send and the
// retries left; Retries is 0 while nothing waits.
struct PendingLink {
  char Reference[ReadingReferencesSize];
  int Retries;
};
PendingLink Pending = {{}, 0};

void Warn(HWND owner, PCSZ text, PCSZ caption) {
  WinMessageBox(HWND_DESKTOP, owner, text, caption, 0, MB_OK | MB_WARNING);
}

void ClearConversation() { ConcordanceConversation = {0, 0, 0}; }

bool FromServer(HWND sender) {
  return ConcordanceConversation.Connected && sender == ConcordanceConversation.ServerWindow;
}

bool IsTomusAck(const DDEINIT* init) {
  return init && init->pszAppName && init->pszTopic && std::strcmp(init->pszAppName, ServerName) == 0 &&
         std::strcmp(init->pszTopic, TopicName) == 0;
}

// WM_DDE_INITIATEACK: the first server with the right names (letter case
// included) opens the conversation; any other that answers once it is open
// is told to terminate.
void HandleInitiateAck(HWND hwnd, HWND sender, const DDEINIT* init) {
  if (ConcordanceConversation.Connected && sender != ConcordanceConversation.ServerWindow) {
    WinDdePostMsg(sender, hwnd, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
  } else if (IsTomusAck(init)) {
    ConcordanceConversation = {sender, hwnd, 1};
  }
}

// WM_DDE_DATA from the server: acknowledged with the same DDESTRUCT when
// it asks for it, which then passes back to the server. Every other block
// that arrives is released by the window system once the message has been
// handled.
void HandleData(HWND hwnd, HWND sender, PDDESTRUCT data) {
  if (!FromServer(sender) || !data || !(data->fsStatus & DDE_FACKREQ)) return;
  WinDdePostMsg(sender, hwnd, WM_DDE_ACK, data, DDEPM_RETRY);
}

void WarnNoLink(HWND owner) { Warn(owner, NoLinkText, "DDE Error"); }

void PostExecute(PCSZ reference) {
  char command[CommandBufferSize];
  std::snprintf(command, sizeof command, "[GoTo(\"%s\")]", reference);
  const ULONG length = ULONG(std::strlen(command)) + 1;
  PDDESTRUCT request = PmDdeNewStruct(DDEFMT_TEXT, ItemName, command, length, 0);
  if (request) {
    WinDdePostMsg(ConcordanceConversation.ServerWindow, ConcordanceConversation.ClientWindow, WM_DDE_EXECUTE, request,
                  DDEPM_RETRY);
  }
}

void SendOverOpenLink(PCSZ reference) {
  PostExecute(reference);
  CloseConcordanceLink();
}

void StopWaiting(HWND hwnd) {
  Pending.Retries = 0;
  WinStopTimer(hab, hwnd, ConcordanceTimerId);
}

// Starts Tomus (beside the program, else from PATH) unless a start is
// already being waited for, and keeps the reference for the retries: a
// second link command meanwhile sends its own reference instead. False
// when Tomus cannot be started or no timer is to be had.
bool StartTomus(HWND hwnd, PCSZ reference) {
  if (Pending.Retries == 0) {
    if (!PmStartDetached({PmProgramBeside(TomusProgram)})) return false;
    if (!WinStartTimer(hab, hwnd, ConcordanceTimerId, LinkRetryMs)) return false;
  }
  std::snprintf(Pending.Reference, sizeof Pending.Reference, "%s", reference);
  Pending.Retries = LinkRetries;
  return true;
}

}  // namespace

USHORT OpenConcordanceLink(HWND hwnd) {
  if (ConcordanceConversation.Connected) return 0;
  const CONVCONTEXT context = {};
  WinDdeInitiate(hwnd, ServerName, TopicName, &context);
  return ConcordanceConversation.Connected ? 1 : 0;
}

USHORT CloseConcordanceLink() {
  if (!ConcordanceConversation.Connected) return 0;
  WinDdePostMsg(ConcordanceConversation.ServerWindow, ConcordanceConversation.ClientWindow, WM_DDE_TERMINATE, nullptr,
                DDEPM_RETRY);
  ClearConversation();
  return 1;
}

namespace {

// Sends the reference over a link opened now, or once a Tomus started now
// answers; says so when neither can be.
void SendOrStartTomus(HWND hwnd, PCSZ reference) {
  if (OpenConcordanceLink(hwnd)) {
    SendOverOpenLink(reference);
  } else if (ConcordanceConversation.Connected || !StartTomus(hwnd, reference)) {
    WarnNoLink(hwnd);
  }
}

}  // namespace

void SendConcordanceReference(HWND hwnd, USHORT command) {
  if (command != CmdMorningReading && command != CmdEveningReading && command != CmdQuizReference &&
      command != CmdDailyVerse) {
    return;
  }
  char reference[ReferenceBufferSize];
  const ExtractionResult result = ExtractReference(command, EntryList, reference);
  if (result != ReferenceFound) {
    Warn(hwnd, ExtractionMessage(command, result), ExtractionCaption(result));
    return;
  }
  SendOrStartTomus(hwnd, reference);
}

void SendReadingToConcordance(HWND hwnd, const PackageEntry* entry) {
  if (entry == nullptr) return;
  char list[ReadingReferencesSize];
  if (!ReadingReferences(entry, list)) {
    Warn(hwnd, ExtractionMessage(CmdShowReadingInTomus, ReferenceUnparsable), ExtractionCaption(ReferenceUnparsable));
    return;
  }
  SendOrStartTomus(hwnd, list);
}

void RetryConcordanceLink(HWND hwnd) {
  if (Pending.Retries == 0) {
    StopWaiting(hwnd);
    return;
  }
  if (OpenConcordanceLink(hwnd)) {
    StopWaiting(hwnd);
    SendOverOpenLink(Pending.Reference);
  } else if (--Pending.Retries == 0) {
    StopWaiting(hwnd);
    WarnNoLink(hwnd);
  }
}

MRESULT ConcordanceDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND sender = HWNDFROMMP(mp1);
  switch (msg) {
    case WM_DDE_INITIATEACK: HandleInitiateAck(hwnd, sender, static_cast<const DDEINIT*>(PVOIDFROMMP(mp2))); break;
    case WM_DDE_DATA: HandleData(hwnd, sender, static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2))); break;
    case WM_DDE_TERMINATE:
      if (FromServer(sender)) ClearConversation();
      break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
