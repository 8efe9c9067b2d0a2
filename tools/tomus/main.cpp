// Tomus, a small concordance window: it waits for Quillday (or any DDE
// client) to send a reference and shows that passage of the King James
// text. "tomus --show REFERENCE" prints the passage instead and ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "pm/pm.h"
#include "tools/tomus/kjv_text.h"
#include "tools/tomus/passage_view.h"
#include "tools/tomus/references.h"
#include "tools/tomus/tomus_dde.h"

namespace {

constexpr PCSZ ClientClass = "Tomus";

MRESULT TomusWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST) return TomusDdeMessage(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_PAINT:
      PaintView(hwnd);
      return MRESULT(0);
    case WM_SIZE:
      LayoutView(hwnd);
      return MRESULT(0);
    case WM_VSCROLL:
      ScrollView(hwnd, SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
      return MRESULT(0);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Prints the verses of a passage, one a line after its name; 1 when the
// reference names no passage of the text.
int PrintPassage(const std::string& reference) {
  std::string reason;
  Passage passage;
  if (!LoadKingJamesText(KingJamesTextPath(), &reason) || !ParseReference(reference, &passage, &reason) ||
      !PassageInText(passage, &reason)) {
    std::fprintf(stderr, "tomus: %s\n", reason.c_str());
    return 1;
  }
  std::printf("%s\n", PassageName(passage).c_str());
  for (int chapter = passage.firstChapter; chapter <= passage.lastChapter; ++chapter) {
    const int first = chapter == passage.firstChapter && passage.firstVerse ? passage.firstVerse : 1;
    const int last =
        chapter == passage.lastChapter && passage.lastVerse ? passage.lastVerse : VerseCount(passage.book, chapter);
    for (int verse = first; verse <= last; ++verse) {
      std::printf("%d:%d %s\n", chapter, verse, VerseText(passage.book, chapter, verse).c_str());
    }
  }
  return 0;
}

int RunWindow() {
  const HAB hab = WinInitialize(0);
  const HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
  if (!hmq || !WinRegisterClass(hab, ClientClass, TomusWindowProc, CS_SIZEREDRAW, 0)) return 1;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_VERTSCROLL | FCF_TASKLIST;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, ClientClass, "Tomus", WS_VISIBLE, 0, 1, &client);
  if (!frame) return 1;
  WinSetWindowPos(frame, HWND_TOP, 80, 80, 560, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  std::string reason;
  ShowMessage(client, LoadKingJamesText(KingJamesTextPath(), &reason)
                          ? "Tomus is waiting for a reference. Choose Options, Concordance Links in Quillday."
                          : reason);
  std::printf("tomus: ready\n");
  std::fflush(stdout);
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--show") == 0) return PrintPassage(argv[2]);
  if (argc != 1) {
    std::fprintf(stderr, "usage: tomus [--show REFERENCE]\n");
    return 2;
  }
  return RunWindow();
}
