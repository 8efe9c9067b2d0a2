// SPDX-License-Identifier: GPL-2.0-or-later
// DDE between windows of this process: WM_DDE_INITIATE goes to every other
// top-level window at once, each WinDdeRespond sends WM_DDE_INITIATEACK to
// the client while WinDdeInitiate runs, and posted DDE messages carry a
// copy of the sender's DDESTRUCT in giveable memory, which passes to the
// receiver and is released once the receiver has handled the message. Windows of other processes are reached through
// dde_dbus.cpp.
//
// The DDEINIT of WM_DDE_INITIATE and WM_DDE_INITIATEACK belongs to the
// layer and lives only while the message is being handled.
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/shared_memory.h"
#include "pm/dos.h"
#include "win/core.h"
#include "win/dde_bus.h"

namespace {

// A DDEINIT with its conversation context and names in one record.
struct InitRecord {
  DDEINIT init;
  CONVCONTEXT context;
  char app[PmDdeMaxName + 1];
  char topic[PmDdeMaxName + 1];
};

void FillInit(InitRecord* record, const std::string& app, const std::string& topic) {
  std::memset(record, 0, sizeof *record);
  record->init.cb = sizeof(DDEINIT);
  record->init.pszAppName = record->app;
  record->init.pszTopic = record->topic;
  record->init.offConvContext = offsetof(InitRecord, context);
  record->context.cb = sizeof(CONVCONTEXT);
  std::memcpy(record->app, app.data(), std::min(app.size(), PmDdeMaxName));
  std::memcpy(record->topic, topic.data(), std::min(topic.size(), PmDdeMaxName));
}

// A name as given by the program: null is empty; false when it is too long.
bool TakeName(PCSZ name, std::string* out) {
  *out = name ? std::string(name, strnlen(name, PmDdeMaxName + 1)) : std::string();
  return out->size() <= PmDdeMaxName;
}

// The window a top-level window answers DDE through: a frame's client,
// which holds the program's procedure, else the window itself.
HWND AnsweringWindow(HWND topLevel) {
  const PmWindow* window = PmFindWindow(topLevel);
  const HWND client = window && window->className == WC_FRAME ? WinWindowFromID(topLevel, FID_CLIENT) : 0;
  return client ? client : topLevel;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  for (HWND hwnd : PmAllWindows()) {
    const PmWindow* window = PmFindWindow(hwnd);
    if (window && window->parent == HWND_DESKTOP && !window->destroying) windows.push_back(hwnd);
  }
  return windows;
}

// The bytes a DDESTRUCT takes: its fixed fields, the item name and the data.
size_t StructSize(const DDESTRUCT* dde) {
  const size_t itemEnd = dde->offszItemName + std::strlen(DDES_PSZITEMNAME(dde)) + 1;
  return std::max({sizeof(DDESTRUCT), itemEnd, size_t(dde->offabData) + dde->cbData});
}

// The receiver's copy of a sender's DDESTRUCT; null when the memory cannot
// be had.
PDDESTRUCT CopyStruct(const DDESTRUCT* dde) {
  const size_t size = StructSize(dde);
  PVOID copy = nullptr;
  if (DosAllocSharedMem(&copy, nullptr, ULONG(size), PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE)) return nullptr;
  std::memcpy(copy, dde, size);
  return static_cast<PDDESTRUCT>(copy);
}

bool PostLocal(HWND hwndTo, HWND hwndFrom, ULONG msg, PDDESTRUCT dde) {
  if (WinPostMsg(hwndTo, msg, MPFROMHWND(hwndFrom), MPFROMP(dde))) return true;
  if (dde) DosFreeMem(dde);
  return false;
}

}  // namespace

void PmDdeBroadcastInitiate(HWND hwndClient, const std::string& app, const std::string& topic) {
  const HWND clientTopLevel = PmTopLevelOf(hwndClient);
  InitRecord record;
  for (HWND topLevel : TopLevelWindows()) {
    if (topLevel == clientTopLevel || !PmFindWindow(topLevel)) continue;
    FillInit(&record, app, topic);
    WinSendMsg(AnsweringWindow(topLevel), WM_DDE_INITIATE, MPFROMHWND(hwndClient), MPFROMP(&record.init));
  }
}

MRESULT PmDdeSendInitiateAck(HWND hwndClient, HWND hwndServer, const std::string& app, const std::string& topic) {
  InitRecord record;
  FillInit(&record, app, topic);
  return WinSendMsg(hwndClient, WM_DDE_INITIATEACK, MPFROMHWND(hwndServer), MPFROMP(&record.init));
}

PDDESTRUCT PmDdeNewStruct(USHORT format, PCSZ itemName, const void* data, ULONG length, USHORT status) {
  const size_t itemSize = std::strlen(itemName) + 1;
  const size_t dataOffset = sizeof(DDESTRUCT) + itemSize;
  if (dataOffset > 0xFFFF) return nullptr;
  PVOID memory = nullptr;
  if (DosAllocSharedMem(&memory, nullptr, ULONG(dataOffset + length),
                        PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE)) {
    return nullptr;
  }
  PDDESTRUCT dde = static_cast<PDDESTRUCT>(memory);
  dde->cbData = length;
  dde->fsStatus = status;
  dde->usFormat = format;
  dde->offszItemName = sizeof(DDESTRUCT);
  dde->offabData = USHORT(dataOffset);
  std::memcpy(DDES_PSZITEMNAME(dde), itemName, itemSize);
  if (length) std::memcpy(DDES_PABDATA(dde), data, length);
  return dde;
}

PmDdeReceivedBlock PmDdeNoteReceived(ULONG msg, MPARAM mp2) {
  if (msg < WM_DDE_FIRST || msg > WM_DDE_LAST) return PmDdeReceivedBlock{};
  return PmDdeReceivedBlock{PVOIDFROMMP(mp2), PmSharedBlockSerial(PVOIDFROMMP(mp2))};
}

void PmDdeReleaseReceived(const PmDdeReceivedBlock& received) {
  if (received.serial != 0 && PmSharedBlockSerial(received.block) == received.serial) DosFreeMem(received.block);
}

std::string PmDdeItemName(const DDESTRUCT* dde) { return DDES_PSZITEMNAME(dde); }

std::string PmDdeData(const DDESTRUCT* dde) {
  return std::string(reinterpret_cast<const char*>(DDES_PABDATA(dde)), dde->cbData);
}

BOOL WinDdeInitiate(HWND hwndClient, PCSZ pszAppName, PCSZ pszTopicName, const CONVCONTEXT* /*pcctxt*/) {
  std::string app, topic;
  if (!PmFindWindow(hwndClient) || !TakeName(pszAppName, &app) || !TakeName(pszTopicName, &topic)) return FALSE;
  PmDdeBroadcastInitiate(hwndClient, app, topic);
  if (PmFindWindow(hwndClient)) PmDdeInitiateRemote(hwndClient, app, topic);
  return TRUE;
}

MRESULT WinDdeRespond(HWND hwndClient, HWND hwndServer, PCSZ pszAppName, PCSZ pszTopicName,
                      const CONVCONTEXT* /*pcctxt*/) {
  std::string app, topic;
  if (!PmFindWindow(hwndServer) || !TakeName(pszAppName, &app) || !TakeName(pszTopicName, &topic)) {
    return MRFROMLONG(FALSE);
  }
  if (PmDdeIsRemote(hwndClient)) return MRFROMLONG(PmDdeRespondRemote(hwndClient, hwndServer, app, topic));
  if (!PmFindWindow(hwndClient)) return MRFROMLONG(FALSE);
  return PmDdeSendInitiateAck(hwndClient, hwndServer, app, topic);
}

// The sender's DDESTRUCT is taken over (freed here) unless DDEPM_NOFREE;
// the receiver gets its own copy, also when the post fails (then the copy
// is freed). DDEPM_RETRY is accepted: the queue refuses a post only when it
// holds 65536 messages, and nothing would empty it while we wait.
BOOL WinDdePostMsg(HWND hwndTo, HWND hwndFrom, ULONG wm, PDDESTRUCT pddest, ULONG flOptions) {
  PDDESTRUCT copy = pddest ? CopyStruct(pddest) : nullptr;
  if (pddest && !(flOptions & DDEPM_NOFREE)) DosFreeMem(pddest);
  const bool valid = wm >= WM_DDE_FIRST && wm <= WM_DDE_LAST && (copy || !pddest) && PmFindWindow(hwndFrom);
  if (valid && PmDdeIsRemote(hwndTo)) return PmDdePostRemote(hwndTo, hwndFrom, wm, copy) ? TRUE : FALSE;
  if (valid && PmFindWindow(hwndTo)) return PostLocal(hwndTo, hwndFrom, wm, copy) ? TRUE : FALSE;
  if (copy) DosFreeMem(copy);
  return FALSE;
}
