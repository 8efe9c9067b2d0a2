// SPDX-License-Identifier: GPL-2.0-or-later
// What the controls of dialogs share: notifying the owner, keeping the
// text a user typed, mnemonics, and the routing of the keys a control does
// not use up to its dialog as WM_CHAR.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

#include "win/core.h"
#include "win/dialog.h"
#include "win/internal.h"

namespace {

bool IsCloseKey(const QKeyEvent* key) {
  return key->type() == QEvent::KeyPress && key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier;
}

// Alt+F4 is the system menu's Close: a dialog with a system menu hears
// WM_CLOSE, before any control or the dialog procedure sees the key (a
// window manager that takes the key does the same through the title bar).
bool CloseBySystemMenu(HWND control) {
  const HWND dialog = PmTopLevelOf(control);
  const QWidget* widget = PmWidgetOfWindow(dialog);
  if (!widget || !(widget->windowFlags() & Qt::WindowSystemMenuHint)) return false;
  WinPostMsg(dialog, WM_CLOSE, MPVOID, MPVOID);
  return true;
}

// Keys a control leaves become WM_CHAR, posted to the control's window like
// all input; its window procedure passes them on to the owner.
class KeyRouter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    PmShowFocusAlways(static_cast<QWidget*>(watched)->window());
    const HWND hwnd = PmWindowOfWidget(static_cast<QWidget*>(watched));
    if (hwnd && IsCloseKey(key) && CloseBySystemMenu(hwnd)) return true;
    const auto* control = dynamic_cast<const PmControlKeys*>(watched);
    if (control && control->UsesKey(key)) return false;
    PmPostKey(hwnd, key);
    return true;
  }
};

KeyRouter* TheKeyRouter() {
  static QPointer<KeyRouter> router;
  if (!router) router = new KeyRouter(QCoreApplication::instance());
  return router;
}

}  // namespace

void PmRouteKeys(QWidget* widget) { widget->installEventFilter(TheKeyRouter()); }

// Qt's styles draw the focus only in a window marked as used from the
// keyboard; Qt drops the mark now and then (when a window is made again or
// activated), so it is set again whenever a key arrives.
void PmShowFocusAlways(QWidget* window) {
  if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  window->setAttribute(Qt::WA_KeyboardFocusChange);
  window->update();
}

HWND PmNotifyTarget(HWND control) {
  const HWND owner = WinQueryWindow(control, QW_OWNER);
  return owner ? owner : WinQueryWindow(control, QW_PARENT);
}

MRESULT PmNotifyOwner(HWND control, USHORT code) {
  const USHORT id = WinQueryWindowUShort(control, QWS_ID);
  return WinSendMsg(PmNotifyTarget(control), WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(control));
}

void PmPostButtonCommand(HWND control, bool byPointer) {
  WinPostMsg(PmNotifyTarget(control), WM_COMMAND, MPFROMSHORT(WinQueryWindowUShort(control, QWS_ID)),
             MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
}

void PmKeepUserText(HWND control, const QString& text) {
  if (PmWindow* window = PmFindWindow(control)) window->text = PmCp850(text);
}

unsigned char PmMnemonicOf(const std::string& cp850) {
  const size_t tilde = cp850.find('~');
  if (tilde == std::string::npos || tilde + 1 >= cp850.size()) return 0;
  const unsigned char c = static_cast<unsigned char>(cp850[tilde + 1]);
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

std::vector<HWND> PmGroupOf(HWND control) {
  const PmWindow* window = PmFindWindow(control);
  const PmWindow* parent = window ? PmFindWindow(window->parent) : nullptr;
  if (!parent) return {};
  const std::vector<HWND>& siblings = parent->children;
  const size_t at = std::find(siblings.begin(), siblings.end(), control) - siblings.begin();
  if (at == siblings.size()) return {control};
  size_t first = at;
  while (first > 0 && !(PmFindWindow(siblings[first])->style & WS_GROUP)) --first;
  size_t end = at + 1;
  while (end < siblings.size() && !(PmFindWindow(siblings[end])->style & WS_GROUP)) ++end;
  return std::vector<HWND>(siblings.begin() + first, siblings.begin() + end);
}
