// SPDX-License-Identifier: GPL-2.0-or-later
// Default dialog processing, WinDefDlgProc: a WM_COMMAND ends the dialog
// with the command's id as result; the title bar's close (WM_CLOSE) posts
// WM_COMMAND DID_CANCEL; and the keys the controls leave work the dialog:
//   Tab, Shift+Tab      the next or previous WS_TABSTOP control, round;
//   arrow keys          the next or previous control of the focus's group
//                       (WS_GROUP to WS_GROUP), round; a radio button
//                       reached so is clicked, as the platform does;
//   Enter               clicks the push button with the focus, else the
//                       default push button: the first with BS_DEFAULT, else
//                       the push button with id DID_OK;
//   Escape              sends WM_COMMAND DID_CANCEL (CMDSRC_OTHER);
//   a mnemonic          Alt with the letter, or the letter alone while the
//                       focus is on a button: a button takes the focus and is
//                       clicked, a static text hands the focus to the next
//                       control that takes it.
#include <QWidget>
#include <algorithm>

#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

ULONG CodeOf(HWND control) { return LONGFROMMR(WinSendMsg(control, PMDLG_QUERYCODE, MPVOID, MPVOID)); }

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND child = WinQueryWindow(dialog, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
    controls.push_back(child);
  }
  return controls;
}

bool TakesFocus(HWND control) {
  const QWidget* widget = PmWidgetOfWindow(control);
  return widget && widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() &&
         (PmFindWindow(control)->style & WS_VISIBLE);
}

// The control of the dialog that holds the focus (or last held it), 0 when
// the dialog itself has it.
HWND FocusControl(HWND dialog) {
  const QWidget* dialogWidget = PmWidgetOfWindow(dialog);
  for (const QWidget* widget = dialogWidget ? dialogWidget->focusWidget() : nullptr; widget && widget != dialogWidget;
       widget = widget->parentWidget()) {
    const HWND hwnd = PmWindowOfWidget(widget);
    if (hwnd && WinQueryWindow(hwnd, QW_PARENT) == dialog) return hwnd;
  }
  return 0;
}

// The control after (or before) the focus among candidates that take the
// focus and pass the test, going round; 0 when there is none.
HWND NextOf(const std::vector<HWND>& candidates, HWND from, bool forward, bool (*test)(HWND)) {
  const auto at = std::find(candidates.begin(), candidates.end(), from);
  const size_t count = candidates.size();
  const size_t start = at == candidates.end() ? (forward ? count - 1 : 0) : size_t(at - candidates.begin());
  for (size_t step = 1; step <= count; ++step) {
    const size_t index = forward ? (start + step) % count : (start + count - step) % count;
    if (TakesFocus(candidates[index]) && (!test || test(candidates[index]))) return candidates[index];
  }
  return 0;
}

bool IsTabStop(HWND control) { return PmFindWindow(control)->style & WS_TABSTOP; }

void FocusAndClick(HWND control, bool click) {
  WinSetFocus(HWND_DESKTOP, control);
  if (click) WinSendMsg(control, BM_CLICK, MPVOID, MPVOID);
}

bool MoveByTab(HWND dialog, bool forward) {
  const HWND target = NextOf(Controls(dialog), FocusControl(dialog), forward, IsTabStop);
  if (target) WinSetFocus(HWND_DESKTOP, target);
  return true;
}

bool MoveInGroup(HWND dialog, bool forward) {
  const HWND focus = FocusControl(dialog);
  if (!focus) return false;
  const HWND target = NextOf(PmGroupOf(focus), focus, forward, nullptr);
  if (target && target != focus) FocusAndClick(target, CodeOf(target) & PMDLGC_RADIOBUTTON);
  return true;
}

HWND DefaultButton(HWND dialog) {
  HWND okButton = 0;
  for (HWND control : Controls(dialog)) {
    const ULONG code = CodeOf(control);
    if (code & PMDLGC_DEFAULT) return control;
    if ((code & PMDLGC_PUSHBUTTON) && WinQueryWindowUShort(control, QWS_ID) == DID_OK && !okButton) okButton = control;
  }
  return okButton;
}

bool PressEnter(HWND dialog) {
  const HWND focus = FocusControl(dialog);
  const HWND button = focus && (CodeOf(focus) & PMDLGC_PUSHBUTTON) ? focus : DefaultButton(dialog);
  if (button) WinSendMsg(button, BM_CLICK, MPVOID, MPVOID);
  return button != 0;
}

bool Mnemonic(HWND dialog, unsigned char letter) {
  const unsigned char wanted = letter >= 'A' && letter <= 'Z' ? letter + ('a' - 'A') : letter;
  const std::vector<HWND> controls = Controls(dialog);
  for (HWND control : controls) {
    const ULONG code = CodeOf(control);
    if (!(code & PMDLGC_MNEMONIC) || PmMnemonicOf(PmFindWindow(control)->text) != wanted) continue;
    if (code & PMDLGC_STATIC) {
      const HWND next = NextOf(controls, control, true, nullptr);
      if (next) WinSetFocus(HWND_DESKTOP, next);
    } else if (TakesFocus(control)) {
      FocusAndClick(control, code & PMDLGC_BUTTON);
    }
    return true;
  }
  return false;
}

MRESULT DialogKey(HWND dialog, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return MRFROMSHORT(FALSE);
  const USHORT vk = flags & KC_VIRTUALKEY ? SHORT2FROMMP(mp2) : 0;
  const bool shift = flags & KC_SHIFT;
  bool done = false;
  switch (vk) {
    case VK_TAB: done = MoveByTab(dialog, !shift); break;
    case VK_BACKTAB: done = MoveByTab(dialog, false); break;
    case VK_LEFT:
    case VK_UP: done = MoveInGroup(dialog, false); break;
    case VK_RIGHT:
    case VK_DOWN: done = MoveInGroup(dialog, true); break;
    case VK_NEWLINE:
    case VK_ENTER: done = PressEnter(dialog); break;
    case VK_ESC:
      WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      done = true;
      break;
    default: break;
  }
  if (vk || done || !(flags & KC_CHAR) || (flags & KC_CTRL)) return MRFROMSHORT(done);
  const HWND focus = FocusControl(dialog);
  const bool onButton = focus && (CodeOf(focus) & PMDLGC_BUTTON);
  if (!(flags & KC_ALT) && !onButton) return MRFROMSHORT(FALSE);
  return MRFROMSHORT(Mnemonic(dialog, UCHAR(SHORT1FROMMP(mp2))));
}

}  // namespace

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return MRFROMSHORT(FALSE);
    case WM_COMMAND: WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1)); return MRESULT(0);
    case WM_CLOSE:
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return MRESULT(0);
    case WM_CHAR: return DialogKey(hwndDlg, mp1, mp2);
    default: return MRESULT(0);
  }
}
