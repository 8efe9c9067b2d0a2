// SPDX-License-Identifier: GPL-2.0-or-later
// Keys as the platform reports them in WM_CHAR: mp1 holds the KC_* flags in
// its low 16 bits, then the repeat count and the scan code; mp2 holds the
// character (code page 850) and the virtual key.
//
// A key held down repeats as presses only, each with KC_PREVDOWN, and one
// release at the end. An X server reports a held key as pairs of a release
// and a press with the same timestamp, and Qt does not always see that the
// pair is a repeat. So the layer keeps its own account: a press of a key
// that is already down is a repeat, and a release from the display server
// is held back for a moment; when the next press of the same key carries
// the same timestamp, the release was part of a repeat and is dropped.
// Otherwise the release is posted when the moment has passed, or at once
// when another key comes first, so the order of keys is kept.
#include <QKeyEvent>
#include <QTimer>
#include <optional>
#include <set>

#include "win/core.h"

namespace {

struct VirtualKey {
  int qtKey;
  USHORT vk;
};

constexpr VirtualKey VirtualKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_BACKTAB},
    {Qt::Key_Return, VK_NEWLINE},
    {Qt::Key_Enter, VK_ENTER},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CTRL},
    {Qt::Key_Alt, VK_ALT},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPSLOCK},
    {Qt::Key_Escape, VK_ESC},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PAGEUP},
    {Qt::Key_PageDown, VK_PAGEDOWN},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_F1, VK_F1},
    {Qt::Key_F2, VK_F2},
    {Qt::Key_F3, VK_F3},
    {Qt::Key_F4, VK_F4},
    {Qt::Key_F5, VK_F5},
    {Qt::Key_F6, VK_F6},
    {Qt::Key_F7, VK_F7},
    {Qt::Key_F8, VK_F8},
    {Qt::Key_F9, VK_F9},
    {Qt::Key_F10, VK_F10},
    {Qt::Key_F11, VK_F11},
    {Qt::Key_F12, VK_F12},
};

// The character of a key event, 0 when it has none. With Ctrl held, Qt
// reports a control code as the text; the platform reports the key's own
// character, so it is taken from the key (lower case unless Shift is held).
USHORT CharacterOf(const QKeyEvent* event) {
  const int key = event->key();
  if ((event->modifiers() & Qt::ControlModifier) && key >= 0x20 && key <= 0x7E) {
    const bool upper = event->modifiers() & Qt::ShiftModifier;
    return USHORT(key >= 'A' && key <= 'Z' && !upper ? key + ('a' - 'A') : key);
  }
  const QString text = event->text();
  if (text.isEmpty()) return 0;
  const std::string cp850 = PmCp850(text.left(1));
  const unsigned char c = cp850.empty() ? 0 : static_cast<unsigned char>(cp850[0]);
  // A character without a place in code page 850 comes back as '?'.
  return c == '?' && text[0] != QLatin1Char('?') ? 0 : c;
}

// The PC scan code: X11 key codes are scan codes plus 8.
UCHAR ScanCodeOf(const QKeyEvent* event) {
  const quint32 native = event->nativeScanCode();
  return native > 8 && native - 8 <= 0xFF ? UCHAR(native - 8) : 0;
}

// How long a release waits for the press that would make it a repeat. The
// server sends both at once, so a short wait is enough.
constexpr int ReleaseWaitMs = 30;

// A key as the display server knows it: its scan code, and Qt's key for
// events without one.
using KeyId = std::pair<quint32, int>;

KeyId KeyOf(const QKeyEvent* event) { return KeyId(event->nativeScanCode(), event->key()); }

struct HeldRelease {
  HWND hwnd;
  PmCharParams params;
  KeyId key;
  quint64 timestamp;
};

class KeyRepeats {
 public:
  KeyRepeats() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { PostHeld(); });
  }

  void Press(HWND hwnd, const QKeyEvent* event) {
    const KeyId key = KeyOf(event);
    bool repeat = event->isAutoRepeat();
    if (held_ && held_->key == key && held_->timestamp == event->timestamp()) {
      held_.reset();
      timer_.stop();
      repeat = true;
    }
    PostHeld();
    repeat = repeat || down_.count(key);
    down_.insert(key);
    PmCharParams params = PmCharFromKeyEvent(event);
    if (repeat)
      params.mp1 = MPFROMSH2CH(SHORT1FROMMP(params.mp1) | KC_PREVDOWN, CHAR3FROMMP(params.mp1),
                               CHAR4FROMMP(params.mp1));
    WinPostMsg(hwnd, WM_CHAR, params.mp1, params.mp2);
  }

  void Release(HWND hwnd, const QKeyEvent* event) {
    // While a key repeats, the platform reports presses only.
    if (event->isAutoRepeat()) return;
    PostHeld();
    const HeldRelease release{hwnd, PmCharFromKeyEvent(event), KeyOf(event), event->timestamp()};
    // Only a display server's own events come in timed pairs; a synthetic
    // release (no scan code, no time) is posted at once.
    if (release.key.first == 0 || release.timestamp == 0) {
      Post(release);
      return;
    }
    held_ = release;
    timer_.start(ReleaseWaitMs);
  }

 private:
  void Post(const HeldRelease& release) {
    down_.erase(release.key);
    WinPostMsg(release.hwnd, WM_CHAR, release.params.mp1, release.params.mp2);
  }

  void PostHeld() {
    if (!held_) return;
    const HeldRelease release = *held_;
    held_.reset();
    timer_.stop();
    Post(release);
  }

  QTimer timer_;
  std::optional<HeldRelease> held_;
  std::set<KeyId> down_;
};

KeyRepeats& Repeats() {
  static KeyRepeats repeats;
  return repeats;
}

}  // namespace

void PmPostKey(HWND hwnd, const QKeyEvent* event) {
  if (!hwnd) return;
  if (event->type() == QEvent::KeyPress) {
    Repeats().Press(hwnd, event);
  } else if (event->type() == QEvent::KeyRelease) {
    Repeats().Release(hwnd, event);
  }
}

USHORT PmVirtualKeyOf(int qtKey) {
  for (const VirtualKey& entry : VirtualKeys) {
    if (entry.qtKey == qtKey) return entry.vk;
  }
  return 0;
}

USHORT PmKeyStateFlags(Qt::KeyboardModifiers modifiers) {
  USHORT flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= KC_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= KC_CTRL;
  if (modifiers & Qt::AltModifier) flags |= KC_ALT;
  return flags;
}

PmCharParams PmCharFromKeyEvent(const QKeyEvent* event) {
  const USHORT vk = PmVirtualKeyOf(event->key());
  const USHORT character = CharacterOf(event);
  const UCHAR scan = ScanCodeOf(event);
  USHORT flags = PmKeyStateFlags(event->modifiers());
  if (vk) flags |= KC_VIRTUALKEY;
  if (character) flags |= KC_CHAR;
  if (scan) flags |= KC_SCANCODE;
  if (event->type() == QEvent::KeyRelease) flags |= KC_KEYUP;
  if (event->type() == QEvent::KeyPress && event->isAutoRepeat()) flags |= KC_PREVDOWN;
  const UCHAR repeat = UCHAR(std::max(1, std::min(event->count(), 255)));
  return PmCharParams{MPFROMSH2CH(flags, repeat, scan), MPFROM2SHORT(character, vk)};
}
