// SPDX-License-Identifier: GPL-2.0-or-later
// The window: a frame whose client holds the controls in two rows across
// the top (Back, Forward, the reference box; the search box, the kind of
// search; the limit and the translation lists at the right) and below them
// the results pane at the left and the passage pane at the right.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "tools/scripture/bible.h"
#include "tools/tomus/text_view.h"
#include "tools/tomus/tomus_app.h"
#include "tools/tomus/tomus_dde.h"
#include "tools/tomus/tomus_state.h"

namespace {

// Creates the main window, lays out its controls and turns messages into calls on the rest of the
// program. RunWindow registers the classes, makes the controls without a size and only then sizes
// the frame, so that WM_SIZE places them all. Buttons and keys meet in WM_COMMAND, where
// HandleCommand starts the action, while list and pane notifications go through HandleControl. DDE
// messages are handed on before anything else is looked at.
constexpr PCSZ ClientClass = "Tomus";
// Zero until RunWindow sets it, which happens before any window exists.
HAB anchorBlock = 0;
constexpr LONG Gap = 8;
constexpr LONG RowHeight = 26;
// Three rows with a gap above, between and below them: 3 * 26 + 4 * 8 = 110.
constexpr LONG TopBand = 3 * RowHeight + 4 * Gap;
constexpr LONG EntryWidth = 240;
constexpr LONG EntryLeft = 272;

// Places a control by its distance from the client's top edge.
void PlaceFromTop(HWND client, ULONG id, LONG x, LONG top, LONG cx, LONG cy) {
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  // Window coordinates here grow upward from the bottom edge, so the distance from the top is
  // turned round: in a client 600 high, a control 26 high at top 8 gets y = 566.
  WinSetWindowPos(WinWindowFromID(client, id), HWND_TOP, x, rect.yTop - top - cy, cx, cy, SWP_MOVE | SWP_SIZE);
}

// Works everything out afresh from the current client size, so it can run on every WM_SIZE without
// remembering the last layout.
void LayoutClient(HWND client) {
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  const LONG row1 = Gap, row2 = 2 * Gap + RowHeight, row3 = 3 * Gap + 2 * RowHeight;
  PlaceFromTop(client, IdBack, Gap, row1, 70, RowHeight);
  PlaceFromTop(client, IdForward, Gap + 76, row1, 80, RowHeight);
  PlaceFromTop(client, IdReferenceLabel, 166, row1 + 4, 104, RowHeight - 6);
  PlaceFromTop(client, IdReference, EntryLeft, row1, EntryWidth, RowHeight);
  PlaceFromTop(client, IdShow, EntryLeft + EntryWidth + 6, row1, 70, RowHeight);
  PlaceFromTop(client, IdSearchLabel, 166, row2 + 4, 104, RowHeight - 6);
  PlaceFromTop(client, IdSearchWords, EntryLeft, row2, EntryWidth, RowHeight);
  PlaceFromTop(client, IdSearch, EntryLeft + EntryWidth + 6, row2, 70, RowHeight);
  PlaceFromTop(client, IdAllWords, EntryLeft, row3, 95, RowHeight);
  PlaceFromTop(client, IdAnyWord, EntryLeft + 100, row3, 95, RowHeight);
  PlaceFromTop(client, IdPhrase, EntryLeft + 200, row3, 80, RowHeight);
  // This is 602; the buttons beside the entry fields end at 588, so the lists stay clear of them.
  const LONG lists = EntryLeft + EntryWidth + 90;
  PlaceFromTop(client, IdTranslationLabel, lists, row1 - 4, 290, 18);
  // The list fills the band under its label, from 24 down to 102, and leaves one gap above the
  // panes.
  PlaceFromTop(client, IdTranslation, lists, row1 + 16, 290, TopBand - row1 - 16 - Gap);
  PlaceFromTop(client, IdLimitLabel, lists + 300, row1 - 4, 170, 18);
  PlaceFromTop(client, IdLimit, lists + 300, row1 + 16, 170, TopBand - row1 - 16 - Gap);
  const LONG below = rect.yTop - TopBand;
  // The results get two fifths of the width, with 4 pixels between the panes: at a width of 1000
  // they end at 398 and the passage starts at 402.
  const LONG split = rect.xRight * 2 / 5;
  PlaceTextView(WinWindowFromID(client, IdResults), 0, 0, split - 2, below);
  PlaceTextView(WinWindowFromID(client, IdPassage), split + 2, 0, rect.xRight - split - 2, below);
}

// The client is both parent and owner, so the control's notifications come to TomusWindowProc. The
// size stays zero until LayoutClient runs.
void MakeControl(HWND client, PCSZ windowClass, PCSZ text, ULONG style, ULONG id) {
  WinCreateWindow(client, windowClass, text, style | WS_VISIBLE, 0, 0, 0, 0, client, HWND_TOP, id, nullptr, nullptr);
}

void MakeControls(HWND client) {
  MakeControl(client, WC_BUTTON, "< ~Back", BS_PUSHBUTTON | WS_TABSTOP, IdBack);
  MakeControl(client, WC_BUTTON, "~Forward >", BS_PUSHBUTTON | WS_TABSTOP, IdForward);
  MakeControl(client, WC_STATIC, "~Reference:", SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, IdReferenceLabel);
  MakeControl(client, WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP, IdReference);
  MakeControl(client, WC_BUTTON, "~Show", BS_PUSHBUTTON | WS_TABSTOP, IdShow);
  MakeControl(client, WC_STATIC, "Search ~words:", SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, IdSearchLabel);
  MakeControl(client, WC_ENTRYFIELD, "", ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP, IdSearchWords);
  MakeControl(client, WC_BUTTON, "S~earch", BS_PUSHBUTTON | WS_TABSTOP, IdSearch);
  // WS_GROUP here starts the group of the three search kinds, and the next WS_GROUP, on the
  // translation list, ends it. Checking one button clears the others within the group.
  MakeControl(client, WC_BUTTON, "~All words", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, IdAllWords);
  MakeControl(client, WC_BUTTON, "Any w~ord", BS_AUTORADIOBUTTON, IdAnyWord);
  MakeControl(client, WC_BUTTON, "~Phrase", BS_AUTORADIOBUTTON, IdPhrase);
  MakeControl(client, WC_STATIC, "~Translation:", SS_TEXT | DT_LEFT | DT_MNEMONIC, IdTranslationLabel);
  // LS_NOADJUSTPOS keeps the height LayoutClient asks for instead of trimming it to whole lines.
  MakeControl(client, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP | LS_NOADJUSTPOS, IdTranslation);
  MakeControl(client, WC_STATIC, "Search ~in:", SS_TEXT | DT_LEFT | DT_MNEMONIC, IdLimitLabel);
  MakeControl(client, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP | LS_NOADJUSTPOS, IdLimit);
  CreateTextView(client, IdResults);
  CreateTextView(client, IdPassage);
  // An entry field takes only 32 characters unless told otherwise.
  WinSendDlgItemMsg(client, IdReference, EM_SETTEXTLIMIT, MPFROMSHORT(200), MPVOID);
  WinSendDlgItemMsg(client, IdSearchWords, EM_SETTEXTLIMIT, MPFROMSHORT(200), MPVOID);
  // One kind of search is checked from the start, and the automatic radio buttons then keep
  // exactly one checked.
  WinSendDlgItemMsg(client, IdAllWords, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
}

// The controls in the order Tab goes through them.
constexpr ULONG TabOrder[] = {IdBack,     IdForward, IdReference, IdShow,        IdSearchWords, IdSearch,
                              IdAllWords, IdAnyWord, IdPhrase,    IdTranslation, IdLimit};

// Alt with a control's marked letter: a box or list takes the focus, a
// button is pressed.
struct Mnemonic {
  // Lower case, since HandleKey lowers the typed character before comparing.
  char letter;
  ULONG id;
  bool press;
};
// Must agree with the letters marked by '~' in MakeControls; nothing ties the two together. Each
// letter may appear once, because HandleKey does not stop at the first match.
constexpr Mnemonic Mnemonics[] = {{'b', IdBack, true},         {'f', IdForward, true},      {'r', IdReference, false},
                                  {'s', IdShow, true},         {'w', IdSearchWords, false}, {'e', IdSearch, true},
                                  {'a', IdAllWords, true},     {'o', IdAnyWord, true},      {'p', IdPhrase, true},
                                  {'t', IdTranslation, false}, {'i', IdLimit, false}};

void MoveFocus(HWND client, bool forward) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const size_t count = std::size(TabOrder);
  // When the focus is on none of these controls, counting from the last one makes Tab go to the
  // first.
  size_t at = count - 1;
  for (size_t i = 0; i < count; ++i) {
    if (WinWindowFromID(client, TabOrder[i]) == focus) at = i;
  }
  for (size_t step = 1; step <= count; ++step) {
    // Adding count - step instead of subtracting step keeps the unsigned sum from wrapping: back
    // from entry 0 of 11 gives (0 + 10) % 11 = 10.
    const HWND next = WinWindowFromID(client, TabOrder[(at + (forward ? step : count - step)) % count]);
    // A control that refuses the focus is passed over, and the loop ends after one full round.
    if (WinSetFocus(HWND_DESKTOP, next)) return;
  }
}

// Enter in the reference box shows the reference, in the search box it
// searches; Tab and Shift+Tab move between the controls; Alt with a letter
// goes to a control; Alt with the left and right arrows goes back and
// forward.
void HandleKey(HWND client, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT character = SHORT1FROMMP(mp2);
  const USHORT key = SHORT2FROMMP(mp2);
  // Releasing a key sends WM_CHAR too; without this each key would act twice.
  if (flags & KC_KEYUP) return;
  const bool virtualKey = flags & KC_VIRTUALKEY;
  if (virtualKey && (key == VK_NEWLINE || key == VK_ENTER)) {
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Posts the same command the button sends, so the key and the button share one path through
    // HandleCommand.
    if (focus == WinWindowFromID(client, IdReference)) WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IdShow), MPVOID);
    if (focus == WinWindowFromID(client, IdSearchWords)) WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IdSearch), MPVOID);
  } else if (virtualKey && (key == VK_TAB || key == VK_BACKTAB)) {
    // Shift+Tab is accepted both as VK_BACKTAB and as VK_TAB with the shift flag.
    MoveFocus(client, key == VK_TAB && !(flags & KC_SHIFT));
  } else if ((flags & KC_ALT) && virtualKey && (key == VK_LEFT || key == VK_RIGHT)) {
    WinPostMsg(client, WM_COMMAND, MPFROMSHORT(key == VK_LEFT ? IdBack : IdForward), MPVOID);
  } else if ((flags & KC_ALT) && (flags & KC_CHAR)) {
    for (const Mnemonic& mnemonic : Mnemonics) {
      if (std::tolower(character) != mnemonic.letter) continue;
      const HWND control = WinWindowFromID(client, mnemonic.id);
      if (mnemonic.press) {
        // The button acts as if clicked: a push button sends its command, a radio button checks
        // itself.
        WinSendMsg(control, BM_CLICK, MPVOID, MPVOID);
      } else {
        WinSetFocus(HWND_DESKTOP, control);
      }
    }
  }
}

void HandleCommand(HWND client, USHORT id) {
  switch (id) {
    case IdBack: GoBack(); break;
    case IdForward: GoForward(); break;
    case IdShow: ShowReference(TypedText(client, IdReference), true); break;
    case IdSearch: RunSearch(); break;
    default: break;
  }
}

void HandleControl(HWND client, USHORT id, USHORT code, MPARAM mp2) {
  // For this notification mp2 carries the number of the chosen result.
  if (id == IdResults && code == TVN_CHOOSE) ChooseResult(int(LONGFROMMP(mp2)));
  // Selecting an entry from code also sends LN_SELECT, so while the lists are being filled it must
  // not count as the user's choice.
  if (id == IdTranslation && code == LN_SELECT && !TomusState().filling) ChooseTranslation();
  (void)client;
}

MRESULT TomusWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // DDE messages are a range of numbers, so they are tested before the switch.
  if (msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST) return TomusDdeMessage(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_PAINT: {
      RECTL dirty, rect;
      const HPS hps = WinBeginPaint(hwnd, 0, &dirty);
      WinQueryWindowRect(hwnd, &rect);
      // Fills only the background between the controls, since the class is registered with
      // CS_CLIPCHILDREN.
      WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
      WinEndPaint(hps);
      return MRESULT(0);
    }
    case WM_SIZE: LayoutClient(hwnd); return MRESULT(0);
    case WM_COMMAND: HandleCommand(hwnd, SHORT1FROMMP(mp1)); return MRESULT(0);
    case WM_CONTROL: HandleControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2); return MRESULT(0);
    // TRUE marks the key as handled, even when HandleKey had no use for it.
    case WM_CHAR: HandleKey(hwnd, mp1, mp2); return MRFROMSHORT(TRUE);
    case WM_TOMUS_SHOWLINK: ShowLinkedReference(); return MRESULT(0);
    case WM_TIMER:
      // Timers that the DDE code does not claim go on to the default procedure.
      if (TomusDdeTimer(hwnd, SHORT1FROMMP(mp1))) return MRESULT(0);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

HAB TomusAnchorBlock() { return anchorBlock; }

// Returns 1 when the window cannot be set up, and 0 after the message loop has ended.
int RunWindow(const StartOptions& options) {
  const HAB hab = WinInitialize(0);
  anchorBlock = hab;
  const HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
  // Both classes must be registered before use: the client's for the frame below, the text view's
  // for the panes in MakeControls.
  if (!hmq || !WinRegisterClass(hab, ClientClass, TomusWindowProc, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0) ||
      !RegisterTextView(hab)) {
    return 1;
  }
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
  HWND client = 0;
  // The frame's own style is 0, so it stays hidden while the controls and lists are prepared.
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, ClientClass, "Tomus", WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                        1, &client);
  if (!frame) return 1;
  MakeControls(client);
  StartTomus(frame, client, options);
  // Must follow MakeControls: this sizing brings the WM_SIZE that gives the controls their places.
  WinSetWindowPos(frame, HWND_TOP, 40, 40, 1110, 660, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(client, IdReference));
  std::printf("tomus: ready\n");
  // Output to a pipe is buffered, so without the flush a waiting reader would not see the line
  // while the window runs.
  std::fflush(stdout);
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  // Taken down in reverse order: the window needs its queue, and the queue needs the anchor block.
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
