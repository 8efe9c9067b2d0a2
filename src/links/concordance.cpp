// The client side of the conversation with Tomus. Each link command opens
// the conversation, posts one WM_DDE_EXECUTE and terminates at once; the
// server's answers arrive after the record is cleared and are passed over.
#include "links/concordance.h"

#include <cstdio>
#include <cstring>

#include "links/reference_extraction.h"
#include "packages/entry_list.h"
#include "pm/pm.h"
#include "resources/ids.h"

CONCORDANCECONVERSATION ConcordanceConversation = {0, 0, 0};

namespace {

constexpr PCSZ ServerName = "TOMUS";
constexpr PCSZ TopicName = "Verses";
constexpr PCSZ ItemName = "Verses";
constexpr USHORT ItemNameOffset = sizeof(DDESTRUCT);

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

void PostExecute(PCSZ reference) {
  char command[CommandBufferSize];
  std::snprintf(command, sizeof command, "[GoTo(\"%s\")]", reference);
  const ULONG length = ULONG(std::strlen(command)) + 1;
  PDDESTRUCT request = MakeDdeStruct(DDEFMT_TEXT, ItemName, command, length, 0);
  if (request) {
    WinDdePostMsg(ConcordanceConversation.ServerWindow, ConcordanceConversation.ClientWindow, WM_DDE_EXECUTE,
                  request, DDEPM_RETRY);
  }
}

}  // namespace

PDDESTRUCT MakeDdeStruct(USHORT format, PCSZ itemName, const void* data, ULONG length, USHORT status) {
  const size_t itemSize = std::strlen(itemName) + 1;
  const size_t dataOffset = ItemNameOffset + itemSize;
  if (dataOffset > 0xFFFF) return nullptr;
  PVOID memory = nullptr;
  DosAllocSharedMem(&memory, nullptr, ULONG(dataOffset + length), PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE);
  if (!memory) return nullptr;
  PDDESTRUCT dde = static_cast<PDDESTRUCT>(memory);
  dde->usFormat = format;
  dde->offszItemName = ItemNameOffset;
  std::memcpy(DDES_PSZITEMNAME(dde), itemName, itemSize);
  dde->cbData = length;
  dde->offabData = USHORT(dataOffset);
  dde->fsStatus = status;
  if (length) std::memcpy(DDES_PABDATA(dde), data, length);
  return dde;
}

USHORT OpenConcordanceLink(HWND hwnd) {
  if (ConcordanceConversation.Connected) return 0;
  const CONVCONTEXT context = {};
  WinDdeInitiate(hwnd, ServerName, TopicName, &context);
  return ConcordanceConversation.Connected ? 1 : 0;
}

USHORT CloseConcordanceLink() {
  if (!ConcordanceConversation.Connected) return 0;
  WinDdePostMsg(ConcordanceConversation.ServerWindow, ConcordanceConversation.ClientWindow, WM_DDE_TERMINATE,
                nullptr, DDEPM_RETRY);
  ClearConversation();
  return 1;
}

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
  if (!OpenConcordanceLink(hwnd)) {
    Warn(hwnd, "Unable to link with server. Please make sure that Tomus (1.2 or higher) is running.", "DDE Error");
    return;
  }
  PostExecute(reference);
  CloseConcordanceLink();
}

MRESULT ConcordanceDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND sender = HWNDFROMMP(mp1);
  switch (msg) {
    case WM_DDE_INITIATEACK:
      HandleInitiateAck(hwnd, sender, static_cast<const DDEINIT*>(PVOIDFROMMP(mp2)));
      break;
    case WM_DDE_DATA:
      HandleData(hwnd, sender, static_cast<PDDESTRUCT>(PVOIDFROMMP(mp2)));
      break;
    case WM_DDE_TERMINATE:
      if (FromServer(sender)) ClearConversation();
      break;
    default:
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
