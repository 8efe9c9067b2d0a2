// SPDX-License-Identifier: GPL-2.0-or-later
// The window core's own seams: the window table, window classes with the Qt
// widget behind each, the queue's modal loop, keys and text conversion.
// Internal to pm/win; the controls and services of the layer build on it.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/win.h"

class QKeyEvent;

// ---- Window classes ---------------------------------------------------------------
struct PmCreateInfo {
  HWND hwnd;
  ULONG style;
  const std::string& text;  // code page 850
};

// Makes the widget that shows a new window of a class, as a child of
// parentWidget (null: a top-level widget). May return null for a class whose
// windows have no widget.
using PmWidgetFactory = QWidget* (*)(QWidget* parentWidget, const PmCreateInfo& info);
// Shows a window's new text (code page 850) on its widget.
using PmTextApplier = void (*)(QWidget* widget, const std::string& text);

struct PmClassInfo {
  PFNWP proc = nullptr;
  ULONG style = 0;                    // CS_*
  PmWidgetFactory factory = nullptr;  // null: the generic window widget
  PmTextApplier applyText = nullptr;  // null: the text is only kept
};

// Registers or replaces a class; FALSE for an empty name or no procedure.
BOOL PmRegisterWindowClass(const std::string& name, const PmClassInfo& info);
void PmForgetWindowClasses();
// The classes the layer itself provides; WinInitialize registers them.
void PmRegisterFrameClasses();
void PmRegisterMenuClass();
void PmRegisterScrollBarClass();
// The factory of classes whose windows have no widget.
QWidget* PmNoWidget(QWidget* parentWidget, const PmCreateInfo& info);

// ---- The window table -----------------------------------------------------------------
struct PmWindow {
  HWND hwnd = 0;
  std::string className;
  PFNWP proc = nullptr;
  HWND parent = 0;  // HWND_DESKTOP, HWND_OBJECT or a window
  HWND owner = 0;
  ULONG id = 0;
  ULONG style = 0;   // WS_* and the class's own bits
  std::string text;  // code page 850
  QPointer<QWidget> widget;
  std::vector<HWND> children;  // top of the z-order first
  PmTextApplier applyText = nullptr;
  // Position and size in the parent, for windows without a widget.
  LONG x = 0, y = 0, cx = 0, cy = 0;
  // A top-level window's rectangle on the screen, the desktop's decorations
  // included (Qt coordinates), and the decorations' margins its widget was
  // placed with.
  QRect frameRect;
  QMargins placedMargins;
  // The margins the decorations had when last seen shown, for placing the
  // window when they come back; and whether the window waits for the
  // desktop to announce the margins of decorations that just changed.
  std::optional<QMargins> decoratedMargins;
  bool settling = false;
  // The size last announced by WM_SIZE.
  LONG sizedCx = 0, sizedCy = 0;
  bool destroying = false;  // WM_DESTROY has gone out; the window is going
};

// The record of a live window; null for 0, the special handles and stale ones.
PmWindow* PmFindWindow(HWND hwnd);
// Every live window, in no particular order.
std::vector<HWND> PmAllWindows();
// The frame or top-level window that holds hwnd (hwnd itself when top-level).
HWND PmTopLevelOf(HWND hwnd);
// Destroys every window left (WinTerminate).
void PmDestroyAllWindows();

// The link from a widget to its window (kept as a property of the widget).
void PmBindWidget(QWidget* widget, HWND hwnd);
void PmForgetWidget(QWidget* widget);
HWND PmWindowOfWidgetProperty(const QWidget* widget);
// The generic widget of a window of a registered class: Qt's paint, size,
// mouse, wheel and key events become the window's messages.
QWidget* PmMakeWindowWidget(QWidget* parentWidget, const PmCreateInfo& info);

// Creates a window whose widget the caller made (menus); the widget may be
// null. Sends WM_CREATE like WinCreateWindow; 0 on failure.
HWND PmCreateWindowWithWidget(HWND parent, const char* className, ULONG style, HWND owner, ULONG id, QWidget* widget);

// Moves a window in the z-order of its siblings: to the top, to the bottom
// or just below insertBehind.
void PmRestackWindow(HWND hwnd, HWND insertBehind);

// ---- Placement (placement.cpp) -------------------------------------------------------
// Screen height in logical pixels: the desktop's y axis is flipped against it.
int PmScreenHeight();
// Announces a new size with WM_SIZE (old size in mp1, new in mp2) when it
// differs from the size last announced.
void PmNoteWindowSize(HWND hwnd, LONG cx, LONG cy);
// Sets a window's position and size in its parent's coordinates without
// any message.
void PmSetWindowGeometry(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);
// Places a child window at (x, y, cx, cy) in its parent's coordinates and
// announces a size change.
void PmPlaceWindow(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);
// Places a top-level widget's own area inside its stored frame rectangle,
// with the decorations' margins as they now are.
void PmApplyFrameRect(HWND hwnd);
// Places a top-level window (with its owned windows above it) on top of
// the z-order.
void PmRaiseWithOwnedWindows(QWidget* widget);
// Where the window's lower-left corner lies on the desktop.
POINTL PmDesktopOrigin(HWND hwnd);
// Point conversions between a widget's top-left coordinates and the
// window's bottom-left ones.
POINTL PmPointFromWidget(const QWidget* widget, const QPoint& point);

// ---- Decorations (decorations.cpp) ------------------------------------------------------
// Whether a top-level widget is shown without the desktop's decorations.
bool PmIsFrameless(const QWidget* widget);
// The margins of the desktop's decorations around a top-level widget, when
// they are known now (none for a frameless window or without a window
// manager).
std::optional<QMargins> PmKnownDecorationMargins(const QWidget* widget);
// Before a top-level widget is shown: asks the window manager for the
// margins its decorations will have, when it answers such requests, and
// waits briefly for them.
void PmLearnDecorationMargins(QWidget* widget);
// The decorations of a shown window are changing: until the desktop has
// announced their margins (or a moment has passed), the window's moves are
// not taken as the user's, and then it is placed again.
void PmSettleDecorations(HWND hwnd);
void PmDecorationsSettled(HWND hwnd);

// ---- Queue (queue.cpp) -------------------------------------------------------------------
// Runs a nested loop on the one thread until done() holds: posted messages
// go to their windows (WM_QUIT stays waiting for the main loop) and Qt
// events are handled. Message boxes and dialogs run on it.
void PmRunModalLoop(const std::function<bool()>& done);
// Sends a message as WinDispatchMsg would for a posted one.
MRESULT PmDispatchPosted(const QMSG& qmsg);
// Whether WM_QUIT waits in the queue (a modal loop then ends).
bool PmQuitWaiting();
// Whether this message waits in the queue (timers post one at a time).
bool PmMessageWaiting(HWND hwnd, ULONG msg, MPARAM mp1);
void PmDropQueue();
// The pointer's last known place on the screen (Qt coordinates), from the
// mouse events the windows receive; posted messages carry it in their
// QMSG without asking the display server at every post.
void PmNotePointerPosition(const QPoint& global);

// ---- Timers (timer.cpp) -------------------------------------------------------------------
void PmStopWindowTimers(HWND hwnd);
void PmStopAllTimers();

// ---- Keys (keys.cpp) --------------------------------------------------------------------
// The WM_CHAR parameters of a Qt key event.
struct PmCharParams {
  MPARAM mp1;
  MPARAM mp2;
};
PmCharParams PmCharFromKeyEvent(const QKeyEvent* event);
// Posts WM_CHAR for a key press or release to the window, telling repeats
// of a held key from new presses (see keys.cpp).
void PmPostKey(HWND hwnd, const QKeyEvent* event);
// The VK_* of a Qt key, 0 when it has none.
USHORT PmVirtualKeyOf(int qtKey);
// KC_SHIFT, KC_CTRL and KC_ALT of the modifiers held.
USHORT PmKeyStateFlags(Qt::KeyboardModifiers modifiers);

// ---- Frames (frame.cpp) -------------------------------------------------------------------
// The frame's vertical scroll bar, or 0.
HWND PmFrameVertScroll(HWND frame);

// ---- Menus (menu.cpp) and accelerators (accel.cpp) --------------------------------------------
// Builds the menu bar of a frame from a menu template; 0 when absent.
HWND PmCreateMenuBar(HWND frame, ULONG idMenu);
void PmSetFrameAccelTable(HWND frame, ULONG idAccelTable);
void PmForgetFrameAccelTable(HWND frame);
void PmInstallAccelFilter();

// ---- Message boxes (msgbox_presenter.cpp) ------------------------------------------------------
ULONG PmPresentMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style);

// ---- The built-in module "BPMCC" (bpmcc.cpp) ----------------------------------------------------
bool PmLoadBpmcc();

// ---- Text (qtext.cpp) ----------------------------------------------------------------------------
// Code page 850 to a QString and back.
QString PmQString(const std::string& cp850);
std::string PmCp850(const QString& text);
// A text with "~" marking the mnemonic, as Qt writes it ("&", a literal "&"
// doubled).
QString PmMnemonicText(const std::string& cp850);
