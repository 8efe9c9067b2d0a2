// SPDX-License-Identifier: GPL-2.0-or-later
// Accelerator tables. A frame's table (FCF_ACCELTABLE) belongs to the frame,
// not to its menu bar, so it works while the menu bar is hidden. Keys are
// looked up as they reach the frame's Qt window, before any widget sees
// them; a match posts its command to the client and the key goes no
// further. Nothing matches while a modal window of our own is up.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <map>

#include "pm/resource.h"
#include "win/core.h"
#include "win/internal.h"

namespace {

std::map<HWND, const PMACCELTABLE*>& FrameTables() {
  static std::map<HWND, const PMACCELTABLE*> tables;
  return tables;
}

USHORT ModifierFlags(USHORT fs) {
  USHORT flags = 0;
  if (fs & AF_SHIFT) flags |= KC_SHIFT;
  if (fs & AF_CONTROL) flags |= KC_CTRL;
  if (fs & AF_ALT) flags |= KC_ALT;
  return flags;
}

bool SameLetter(USHORT a, USHORT b) {
  auto lower = [](USHORT c) { return USHORT(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  return lower(a) == lower(b);
}

// Whether a key press (WM_CHAR parameters) is this entry. A character entry
// ignores Shift, which is part of the character, and with Ctrl or Alt held
// ignores letter case (Ctrl with 'a' is Ctrl+A whatever Shift or Caps Lock
// do); other entries need exactly their modifiers.
bool Matches(const ACCEL& entry, USHORT flags, USHORT character, USHORT vk, UCHAR scan) {
  const USHORT held = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  const USHORT wanted = ModifierFlags(entry.fs);
  if (entry.fs & AF_CHAR) {
    if (!(flags & KC_CHAR) || (held & ~KC_SHIFT) != (wanted & ~KC_SHIFT)) return false;
    return (wanted & (KC_CTRL | KC_ALT)) ? SameLetter(character, entry.key) : character == entry.key;
  }
  if (held != wanted) return false;
  if (entry.fs & AF_VIRTUALKEY) return (flags & KC_VIRTUALKEY) && vk == entry.key;
  if (entry.fs & AF_SCANCODE) return (flags & KC_SCANCODE) && scan == entry.key;
  return false;
}

ULONG MessageOf(const ACCEL& entry) {
  if (entry.fs & AF_SYSCOMMAND) return WM_SYSCOMMAND;
  if (entry.fs & AF_HELP) return WM_HELP;
  return WM_COMMAND;
}

// Looks the key up in the frame's table; posts the command when found.
bool Translate(HWND frame, const PMACCELTABLE* table, const QKeyEvent* event) {
  const PmCharParams params = PmCharFromKeyEvent(event);
  const USHORT flags = SHORT1FROMMP(params.mp1);
  const UCHAR scan = CHAR4FROMMP(params.mp1);
  for (size_t i = 0; i < table->count; ++i) {
    const ACCEL& entry = table->entries[i];
    if (!Matches(entry, flags, SHORT1FROMMP(params.mp2), SHORT2FROMMP(params.mp2), scan)) continue;
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    WinPostMsg(client ? client : frame, MessageOf(entry), MPFROMSHORT(entry.cmd),
               MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    return true;
  }
  return false;
}

class AccelFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    for (const auto& [frame, table] : FrameTables()) {
      QWidget* widget = PmWidgetOfWindow(frame);
      if (!widget || widget->windowHandle() != watched) continue;
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal != widget) return false;
      return Translate(frame, table, static_cast<QKeyEvent*>(event));
    }
    return false;
  }
};

}  // namespace

void PmSetFrameAccelTable(HWND frame, ULONG idAccelTable) {
  if (const PMACCELTABLE* table = PmFindAccelTable(idAccelTable)) FrameTables()[frame] = table;
}

void PmForgetFrameAccelTable(HWND frame) { FrameTables().erase(frame); }

void PmInstallAccelFilter() {
  // The filter is a child of the application and goes with it.
  static QPointer<AccelFilter> installed;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || installed) return;
  installed = new AccelFilter(application);
  application->installEventFilter(installed);
}
