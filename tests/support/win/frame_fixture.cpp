// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/win/frame_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "seams/seam.h"
#include "win/internal.h"

namespace {

// Gives tests a frame with a menu bar and accelerators from a resource table in memory, and sends
// keys to its Qt window. CreateFrame needs the table that SetUp binds, and fills frame_, client_
// and controls_ for the other helpers. The frame must be shown before a key is sent. TearDown ends
// the window system before it unbinds the table.
const PMMENUITEM MenuItems[] = {
    {0, MIS_SUBMENU | MIS_TEXT, 0, 1000, "~File"},
    {1, MIS_TEXT, 0, 1100, "~New\tCtrl+N"},
    {1, MIS_SEPARATOR, MIA_DISABLED, 65535, nullptr},
    {1, MIS_TEXT, 0, 1900, "E~xit"},
    {0, MIS_SUBMENU | MIS_TEXT, 0, 3000, "~Options"},
    {1, MIS_TEXT, 0, 5100, "~References...\tCtrl+R"},
    {1, MIS_SUBMENU | MIS_TEXT, 0, 1, "Concordance ~Links"},
    {2, MIS_TEXT, 0, 5210, "~Morning Bible reading"},
    {2, MIS_TEXT, 0, 5220, "~Evening Bible reading"},
    {1, MIS_SEPARATOR, MIA_DISABLED, 65535, nullptr},
    {1, MIS_TEXT, 0, 5300, "~Show answers\tCtrl+A"},
    {1, MIS_TEXT, 0, 5500, "~Hide menus\tCtrl+M"},
    {0, MIS_TEXT, 0, 5800, "~Calendar"},
};
// The first number of a MenuItems row is its depth: "Morning Bible reading" at 2 lies in
// "Concordance Links" at 1, which lies in "Options" at 0.
const PMMENU Menus[] = {{1, 850, MenuItems, sizeof MenuItems / sizeof MenuItems[0]}};

// Each letter has a row for either case, so the command does not depend on Shift or Caps Lock.
// VK_F4 stands twice, told apart by AF_ALT.
const ACCEL AccelEntries[] = {
    {AF_CHAR | AF_CONTROL, 'a', 5300},
    {AF_CHAR | AF_CONTROL, 'A', 5300},
    {AF_CHAR | AF_CONTROL, 'm', 5500},
    {AF_CHAR | AF_CONTROL, 'M', 5500},
    {AF_VIRTUALKEY, VK_F3, 1900},
    {AF_VIRTUALKEY, VK_F4, 1100},
    {AF_VIRTUALKEY | AF_ALT, VK_F4, 1900},
    {AF_VIRTUALKEY | AF_CONTROL, VK_LEFT, 5004},
    {AF_VIRTUALKEY | AF_CONTROL, VK_HOME, 5006},
};
const PMACCELTABLE AccelTables[] = {{1, 850, AccelEntries, sizeof AccelEntries / sizeof AccelEntries[0]}};

const PMRESOURCES Resources = {Menus, 1, AccelTables, 1, nullptr, 0, nullptr, 0, nullptr, 0};

// The event goes to the top-level QWindow, and Qt passes it on to the focus widget as it does for
// a real key. A failed ASSERT leaves only this function, not the test that called it.
void SendKey(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
             bool autoRepeat) {
  QWidget* widget = PmWidgetOfWindow(hwnd);
  ASSERT_NE(widget, nullptr);
  QWindow* window = widget->window()->windowHandle();
  ASSERT_NE(window, nullptr) << "the frame must be shown";
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  QCoreApplication::sendEvent(window, &event);
}

}  // namespace

void FrameTestBase::SetUp() {
  WinTestBase::SetUp();
  PmUseProgramResources(&Resources);
}

void FrameTestBase::TearDown() {
  WinTestBase::TearDown();
  PmUseProgramResources(nullptr);
}

HWND FrameTestBase::CreateFrame(ULONG flags) {
  frame_ = WinCreateStdWindow(HWND_DESKTOP, FS_NOBYTEALIGN, &flags, RecorderClass, "Quillday", WS_VISIBLE, 0, 1,
                              &client_);
  // The handles are kept now because, once HideFrameControls has moved the controls to
  // HWND_OBJECT, they are no longer children of the frame to be found by id.
  const ULONG ids[4] = {FID_TITLEBAR, FID_SYSMENU, FID_MINMAX, FID_MENU};
  for (int i = 0; i < 4; ++i) controls_[i] = WinWindowFromID(frame_, ids[i]);
  return frame_;
}

void FrameTestBase::ShowFrameAt(LONG x, LONG y, LONG cx, LONG cy) {
  WinSetWindowPos(frame_, HWND_TOP, x, y, cx, cy, SWP_SHOW | SWP_MOVE | SWP_SIZE);
  WinSetFocus(HWND_DESKTOP, frame_);
  PumpUntilIdle();
}

RECTL FrameTestBase::SavedPlacement() {
  RECTL rect;
  WinQueryWindowRect(frame_, &rect);
  // Treats the rectangle as two points and subtracts the frame's origin. A 300 x 200 frame at (50,
  // 40) maps to (-50, -40, 250, 160), and the result is {50, 40, 300, 200}: a position and a size,
  // not two corners.
  WinMapWindowPoints(HWND_DESKTOP, frame_, reinterpret_cast<POINTL*>(&rect), 2);
  return RECTL{-rect.xLeft, -rect.yBottom, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

void FrameTestBase::HideFrameControls(bool hide) {
  for (HWND control : controls_) WinSetParent(control, hide ? HWND_OBJECT : frame_, TRUE);
  // Changing parents does not lay the frame out again; this message makes it take account of the
  // controls it lost or regained.
  WinSendMsg(frame_, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU), MPVOID);
  PumpUntilIdle();
}

void TypeKey(HWND hwnd, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  SendKey(hwnd, QEvent::KeyPress, key, modifiers, text, false);
  SendKey(hwnd, QEvent::KeyRelease, key, modifiers, text, false);
}

void PressKey(HWND hwnd, int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat) {
  SendKey(hwnd, QEvent::KeyPress, key, modifiers, text, autoRepeat);
}
