// SPDX-License-Identifier: GPL-2.0-or-later
// The server side of the concordance conversation. Names are compared
// without regard to letter case and an empty name means "any"; the answer
// always gives the names exactly as "TOMUS" and "Verses". Every DDESTRUCT
// that arrives is either sent back with the acknowledgement or freed.
//
// A peer may send requests far faster than a passage can be shown, and
// each may carry 64 KiB. So a request costs little and a fixed amount: its
// text is read up to a bound (a longer one is refused unread), the
// reference is checked, the acknowledgement goes back at once, and only
// the newest good reference is shown, once the queue reaches the message
// that the first of a run of requests posted.
#include "tools/tomus/tomus_dde.h"

#include <malloc.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "tools/tomus/tomus_app.h"

namespace {

constexpr PCSZ AppName = "TOMUS";
constexpr PCSZ TopicName = "Verses";
// Clients in conversation with Tomus; a WM_DDE_TERMINATE from one of them
// is answered, from anyone else ignored (so two servers never bounce
// terminates back and forth).
constexpr size_t MaxConversations = 64;
// The longest execute string read; [GoTo("...")] with any reference a
// person writes fits many times over.
constexpr size_t MaxCommand = 512;
// How much of a request's text the log shows.
constexpr size_t LoggedPrefix = 64;
// After a run of at least this many requests, the memory their data took
// is handed back to the system once no request has come for a second:
// freed blocks otherwise stay with the process, and a flood of large
// requests would leave it swollen.
constexpr size_t RequestsBeforeTrim = 64;
constexpr ULONG TrimTimer = 1;
constexpr ULONG TrimDelay = 1000;
size_t requestsSinceTrim = 0;

std::set<HWND>& Conversations() {
  static std::set<HWND> clients;
  return clients;
}

bool NameFits(PCSZ asked, PCSZ ours) { return !asked || !*asked || strcasecmp(asked, ours) == 0; }

void Log(const std::string& line) {
  std::printf("tomus: %s\n", line.c_str());
  std::fflush(stdout);
}

std::string Hex(ULONG value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

void AnswerInitiate(HWND hwnd, HWND client, const DDEINIT* init) {
  const bool fits = init && NameFits(init->pszAppName, AppName) && NameFits(init->pszTopic, TopicName);
  Log(std::string("WM_DDE_INITIATE app=\"") + (init && init->pszAppName ? init->pszAppName : "") + "\" topic=\"" +
      (init && init->pszTopic ? init->pszTopic : "") + "\"" + (fits ? " answered" : " ignored"));
  if (!fits) return;
  if (Conversations().size() >= MaxConversations) Conversations().clear();
  Conversations().insert(client);
  const CONVCONTEXT context = {sizeof(CONVCONTEXT), 0, 0, 0, 0, 0};
  WinDdeRespond(client, hwnd, AppName, TopicName, &context);
}

// The start of a text for the log: at most LoggedPrefix bytes, and "..."
// when there was more.
std::string Prefix(std::string_view text) {
  if (text.size() <= LoggedPrefix) return std::string(text);
  return std::string(text.substr(0, LoggedPrefix)) + "...";
}

// The execute string of a request, without the terminator; false when it
// is longer than MaxCommand (then text holds its start, for the log).
bool CommandOf(const DDESTRUCT* dde, std::string* text) {
  const char* data = reinterpret_cast<const char*>(DDES_PABDATA(dde));
  const size_t length = strnlen(data, std::min<size_t>(dde->cbData, MaxCommand + 1));
  text->assign(data, std::min(length, MaxCommand));
  return length <= MaxCommand;
}

// The acknowledgement goes back with the request's DDESTRUCT; the data of
// one refused unread is dropped from it first, so that answering a flood
// of large requests does not cost as much as receiving it.
void Acknowledge(HWND hwnd, HWND client, PDDESTRUCT dde, bool done, bool keepData) {
  if (!keepData) dde->cbData = 0;
  dde->fsStatus = done ? DDE_FACK : DDE_NOTPROCESSED;
  Log("WM_DDE_ACK fsStatus=" + Hex(dde->fsStatus));
  WinDdePostMsg(client, hwnd, WM_DDE_ACK, dde, DDEPM_RETRY);
}

void CarryOutExecute(HWND hwnd, HWND client, PDDESTRUCT dde) {
  if (!dde) return;
  std::string command;
  const bool whole = CommandOf(dde, &command);
  Log("WM_DDE_EXECUTE cbData=" + std::to_string(dde->cbData) + " offszItemName=" + std::to_string(dde->offszItemName) +
      " offabData=" + std::to_string(dde->offabData) + " fsStatus=" + Hex(dde->fsStatus) +
      " usFormat=" + std::to_string(dde->usFormat) + " item=\"" + Prefix(DDES_PSZITEMNAME(dde)) + "\" data=\"" +
      Prefix(command) + "\"");
  std::string reference, name, reason;
  bool done = false;
  if (!whole) {
    Log("refused a request longer than " + std::to_string(MaxCommand) + " bytes");
  } else if (!ParseGoTo(command, &reference)) {
    Log("refused \"" + Prefix(command) + "\": Tomus understands [GoTo(\"reference\")]");
  } else {
    done = AcceptLinkedReference(hwnd, reference, &name, &reason);
    if (!done) Log("cannot show \"" + Prefix(reference) + "\": " + reason);
  }
  Acknowledge(hwnd, client, dde, done, whole);
  if (++requestsSinceTrim >= RequestsBeforeTrim) WinStartTimer(TomusAnchorBlock(), hwnd, TrimTimer, TrimDelay);
}

void AnswerTerminate(HWND hwnd, HWND client) {
  const bool known = Conversations().erase(client) != 0;
  Log(std::string("WM_DDE_TERMINATE") + (known ? " answered" : " ignored"));
  if (known) WinDdePostMsg(client, hwnd, WM_DDE_TERMINATE, nullptr, DDEPM_RETRY);
}

// Requests Tomus does not serve get a negative acknowledgement.
void Refuse(HWND hwnd, HWND client, ULONG msg, PDDESTRUCT dde) {
  Log("message " + Hex(msg) + " refused");
  if (!dde) return;
  dde->fsStatus = 0;
  WinDdePostMsg(client, hwnd, WM_DDE_ACK, dde, DDEPM_RETRY);
}

}  // namespace

bool ParseGoTo(const std::string& command, std::string* reference) {
  constexpr std::string_view Opening = "[GoTo(\"", Closing = "\")]";
  const size_t first = command.find_first_not_of(" \t\r\n");
  const size_t last = command.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const std::string_view text = std::string_view(command).substr(first, last - first + 1);
  if (!text.starts_with(Opening) || !text.ends_with(Closing) || text.size() < Opening.size() + Closing.size()) {
    return false;
  }
  const std::string_view inside = text.substr(Opening.size(), text.size() - Opening.size() - Closing.size());
  if (inside.find('"') != std::string_view::npos) return false;
  *reference = std::string(inside);
  return true;
}

bool TomusDdeTimer(HWND hwnd, ULONG id) {
  if (id != TrimTimer) return false;
  WinStopTimer(TomusAnchorBlock(), hwnd, TrimTimer);
  requestsSinceTrim = 0;
  malloc_trim(0);
  return true;
}

MRESULT TomusDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND partner = HWNDFROMMP(mp1);
  PDDESTRUCT dde = msg == WM_DDE_INITIATE || msg == WM_DDE_INITIATEACK ? nullptr : static_cast<PDDESTRUCT>(mp2);
  switch (msg) {
    case WM_DDE_INITIATE: AnswerInitiate(hwnd, partner, static_cast<const DDEINIT*>(PVOIDFROMMP(mp2))); break;
    case WM_DDE_EXECUTE: CarryOutExecute(hwnd, partner, dde); break;
    case WM_DDE_TERMINATE:
      AnswerTerminate(hwnd, partner);
      if (dde) DosFreeMem(dde);
      break;
    case WM_DDE_REQUEST:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_POKE: Refuse(hwnd, partner, msg, dde); break;
    default:
      if (dde) DosFreeMem(dde);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
