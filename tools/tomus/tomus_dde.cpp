// The server side of the concordance conversation. Names are compared
// without regard to letter case and an empty name means "any"; the answer
// always gives the names exactly as "TOMUS" and "Verses". Every DDESTRUCT
// that arrives is either sent back with the acknowledgement or freed.
#include "tools/tomus/tomus_dde.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <strings.h>

#include "tools/tomus/kjv_text.h"
#include "tools/tomus/passage_view.h"
#include "tools/tomus/references.h"

namespace {

constexpr PCSZ AppName = "TOMUS";
constexpr PCSZ TopicName = "Verses";
// Clients in conversation with Tomus; a WM_DDE_TERMINATE from one of them
// is answered, from anyone else ignored (so two servers never bounce
// terminates back and forth).
constexpr size_t MaxConversations = 64;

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

// The execute string of a request: its data, without the terminator.
std::string CommandOf(const DDESTRUCT* dde) {
  const char* data = reinterpret_cast<const char*>(DDES_PABDATA(dde));
  return std::string(data, strnlen(data, dde->cbData));
}

void CarryOutExecute(HWND hwnd, HWND client, PDDESTRUCT dde) {
  if (!dde) return;
  const std::string command = CommandOf(dde);
  Log("WM_DDE_EXECUTE cbData=" + std::to_string(dde->cbData) + " offszItemName=" +
      std::to_string(dde->offszItemName) + " offabData=" + std::to_string(dde->offabData) + " fsStatus=" +
      Hex(dde->fsStatus) + " usFormat=" + std::to_string(dde->usFormat) + " item=\"" + DDES_PSZITEMNAME(dde) +
      "\" data=\"" + command + "\"");
  std::string reference;
  bool done = false;
  if (ParseGoTo(command, &reference)) {
    done = GoToReference(hwnd, reference);
  } else {
    ShowMessage(hwnd, "Tomus cannot carry out the request " + command + ". It understands [GoTo(\"reference\")].");
  }
  dde->fsStatus = done ? DDE_FACK : DDE_NOTPROCESSED;
  Log("WM_DDE_ACK fsStatus=" + Hex(dde->fsStatus));
  WinDdePostMsg(client, hwnd, WM_DDE_ACK, dde, DDEPM_RETRY);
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

bool GoToReference(HWND hwnd, const std::string& reference) {
  std::string reason;
  Passage passage;
  if (!KingJamesTextLoaded() && !LoadKingJamesText(KingJamesTextPath(), &reason)) {
    ShowMessage(hwnd, reason + " Tomus needs it to show " + reference + ".");
    Log("cannot show \"" + reference + "\": " + reason);
    return false;
  }
  if (!ParseReference(reference, &passage, &reason) || !PassageInText(passage, &reason)) {
    ShowMessage(hwnd, "Tomus cannot find \"" + reference + "\": " + reason + ".");
    Log("cannot show \"" + reference + "\": " + reason);
    return false;
  }
  ShowPassage(hwnd, passage);
  Log("showing " + PassageName(passage));
  return true;
}

MRESULT TomusDdeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND partner = HWNDFROMMP(mp1);
  PDDESTRUCT dde = msg == WM_DDE_INITIATE || msg == WM_DDE_INITIATEACK ? nullptr : static_cast<PDDESTRUCT>(mp2);
  switch (msg) {
    case WM_DDE_INITIATE:
      AnswerInitiate(hwnd, partner, static_cast<const DDEINIT*>(PVOIDFROMMP(mp2)));
      break;
    case WM_DDE_EXECUTE:
      CarryOutExecute(hwnd, partner, dde);
      break;
    case WM_DDE_TERMINATE:
      AnswerTerminate(hwnd, partner);
      if (dde) DosFreeMem(dde);
      break;
    case WM_DDE_REQUEST:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_POKE:
      Refuse(hwnd, partner, msg, dde);
      break;
    default:
      if (dde) DosFreeMem(dde);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
