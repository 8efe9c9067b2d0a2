// SPDX-License-Identifier: GPL-2.0-or-later
// A small program over the concordance link, for the tests between
// processes: it builds a one-entry EntryList, runs one link command from a
// client window that routes its DDE messages to ConcordanceDdeMessage, as
// ClientWindow does, and prints what happens, one line each:
//   box CAPTION: TEXT         a message box (answered at once)
//   received MSG              a DDE message at the client (MSG in hex,
//                             with fsStatus when it has a DDESTRUCT); the
//                             client passes 0xAA to 0xAE to the default
//                             procedure and the others to the link
//   done                      the command has run and the answers are in
//
// usage: links_driver COMMAND TITLE TEXT REFERENCE [SECONDS]
// SECONDS is how long the answers are waited for (1.5 when not given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "links/concordance.h"
#include "packages/entry_list.h"
#include "pm/pm.h"
#include "seams/seam.h"
#include "shell/globals.h"

namespace {

// How long the answers of the server are waited for, unless told.
constexpr double AnswerSeconds = 1.5;

void PrintReceived(ULONG msg, MPARAM mp2) {
  const PDDESTRUCT dde = msg == WM_DDE_INITIATEACK ? nullptr : static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2));
  if (dde) {
    std::printf("received 0x%02X fsStatus=0x%04X\n", unsigned(msg), unsigned(dde->fsStatus));
  } else {
    std::printf("received 0x%02X\n", unsigned(msg));
  }
  std::fflush(stdout);
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST) PrintReceived(msg, mp2);
  if ((msg >= WM_DDE_INITIATE && msg <= WM_DDE_INITIATEACK) || msg == WM_DDE_LAST) {
    return ConcordanceDdeMessage(hwnd, msg, mp1, mp2);
  }
  if (msg == WM_TIMER && SHORT1FROMMP(mp1) == ConcordanceTimerId) RetryConcordanceLink(hwnd);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void UseOneEntry(const char* title, const char* text, const char* reference) {
  auto* entry = new PackageEntry{};
  CopyField(entry->Title, TitleSize, title);
  CopyField(entry->FirstPiece.Text, TextPieceSize, text);
  CopyField(entry->Reference, ReferenceSize, reference);
  EntryList = entry;
}

void PumpFor(HAB hab, std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  QMSG qmsg;
  while (std::chrono::steady_clock::now() < end) {
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: links_driver COMMAND TITLE TEXT REFERENCE [SECONDS]\n");
    return 2;
  }
  hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq || !WinRegisterClass(hab, "LinksDriver", ClientProc, 0, 0)) return 1;
  const HWND client = WinCreateWindow(HWND_OBJECT, "LinksDriver", nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                                      nullptr);
  PmSeamInterceptMessageBoxes([](const PmMessageBoxCall& box) {
    std::printf("box %s: %s\n", box.caption.c_str(), box.text.c_str());
    return ULONG(MBID_OK);
  });
  UseOneEntry(argv[2], argv[3], argv[4]);
  SendConcordanceReference(client, USHORT(std::atoi(argv[1])));
  const double seconds = argc == 6 ? std::atof(argv[5]) : AnswerSeconds;
  PumpFor(hab, std::chrono::milliseconds(long(seconds * 1000)));
  std::printf("done\n");
  FreeEntryList();
  WinDestroyWindow(client);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
