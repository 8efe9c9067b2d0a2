// SPDX-License-Identifier: GPL-2.0-or-later
// A frame like the program's main window, for window-system tests: a menu
// bar and an accelerator table (resource id 1) in a small resource table, a
// recorder as the client, and helpers that type keys into the frame's Qt
// window as the desktop would.
//
// The menu bar: File (1000: New 1100, a separator, Exit 1900), Options
// (3000: References 5100, Links 1 with Morning 5210 and Evening 5220, a
// separator, Show answers 5300, Hide menus 5500), and the command item
// Calendar 5800 on the bar itself.
// The accelerators: Ctrl with 'a'/'A' 5300, Ctrl with 'm'/'M' 5500, F3 1900,
// F4 1100, Alt+F4 1900, Ctrl+Left 5004, Ctrl+Home 5006.
#pragma once

#include <QString>
#include <Qt>

#include "pm/resource.h"
#include "support/win/recorder.h"

// The creation flags of the program's main window.
constexpr ULONG MainFrameFlags = 0x4000DC7F;

class FrameTestBase : public WinTestBase {
 protected:
  void SetUp() override;
  void TearDown() override;

  // WinCreateStdWindow with the program's flags and a recorder client.
  HWND CreateFrame(ULONG flags = MainFrameFlags);
  // Places the frame (desktop coordinates), shows it, focuses it and pumps.
  void ShowFrameAt(LONG x, LONG y, LONG cx, LONG cy);
  // The placement as the program saves it: the frame's rectangle mapped
  // from the desktop, negated.
  RECTL SavedPlacement();
  // Moves the title bar, system menu, min/max buttons and menu bar to
  // HWND_OBJECT (hide) or back to the frame, then WM_UPDATEFRAME.
  void HideFrameControls(bool hide);

  HWND frame_ = 0;
  HWND client_ = 0;
  HWND controls_[4] = {};  // title bar, system menu, min/max, menu bar
};

// A key press and release as the desktop delivers them to the Qt window of
// hwnd's top-level widget; text is what Qt reports as the key's text.
void TypeKey(HWND hwnd, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());
// Only the press, optionally as an auto-repeat.
void PressKey(HWND hwnd, int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat);
