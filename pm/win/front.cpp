// SPDX-License-Identifier: GPL-2.0-or-later
// Qt asks the X server for the focus with the time of the last event it
// saw; a program woken by D-Bus has seen no recent event, and the server
// ignores a focus request older than the last focus change. So under X the
// focus is also set with CurrentTime. libxcb is already in the process
// when Qt runs on X; its two functions are looked up there, so the layer
// needs no link to it and other platforms are left alone.
#include "pm/front.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QWidget>

#include "win/core.h"
#include "win/internal.h"

namespace {

using SetInputFocus = unsigned (*)(void* connection, uint8_t revertTo, uint32_t window, uint32_t time);
using Flush = int (*)(void* connection);

void FocusUnderX(QWidget* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  const auto setInputFocus = reinterpret_cast<SetInputFocus>(dlsym(RTLD_DEFAULT, "xcb_set_input_focus"));
  const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "xcb_flush"));
  if (!setInputFocus || !flush) return;
  constexpr uint8_t RevertToParent = 2;
  constexpr uint32_t CurrentTime = 0;
  setInputFocus(x11->connection(), RevertToParent, uint32_t(window->winId()), CurrentTime);
  flush(x11->connection());
}

}  // namespace

BOOL PmBringToFront(HWND hwnd) {
  QWidget* widget = PmWidgetOfWindow(hwnd);
  if (!widget) return FALSE;
  QWidget* window = widget->window();
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  FocusUnderX(window);
  return TRUE;
}
