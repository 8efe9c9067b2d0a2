// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's decorations around top-level windows (title bar, borders):
// their margins, which the window core needs to place a window's own area
// inside the rectangle the program gives it.
//
// On X11 a window manager puts its decorations around a window only when
// the window is mapped, and announces their size in the window's
// _NET_FRAME_EXTENTS property. A manager that supports it answers
// _NET_REQUEST_FRAME_EXTENTS for a window not yet mapped, so the window can
// be placed right before it is first shown, without a visible jump. When
// the decorations come or go on a shown window, the window is "settling"
// until the manager has announced the new extents; it is then placed again
// with them. Without a window manager there are no decorations. Other
// platforms report the margins through Qt.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "win/core.h"

namespace {

// How long a window manager has to announce the extents of a window.
constexpr int RequestWaitMs = 300;
constexpr int SettleWaitMs = 1000;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

// The 32-bit values of a property, empty when it is absent.
std::vector<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
  std::vector<uint32_t> values;
  if (reply && reply->format == 32 && reply->type == type) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

struct Atoms {
  xcb_atom_t frameExtents = XCB_ATOM_NONE;
  xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
  xcb_atom_t supported = XCB_ATOM_NONE;
  xcb_atom_t supportingCheck = XCB_ATOM_NONE;
};

const Atoms& TheAtoms(xcb_connection_t* connection) {
  static Atoms atoms;
  if (atoms.frameExtents == XCB_ATOM_NONE) {
    atoms.frameExtents = Atom(connection, "_NET_FRAME_EXTENTS");
    atoms.requestFrameExtents = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    atoms.supported = Atom(connection, "_NET_SUPPORTED");
    atoms.supportingCheck = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  }
  return atoms;
}

// What the window manager does, as last looked at (each time a window is
// about to be shown, so a manager started later is seen).
struct Manager {
  bool present = false;
  bool announcesExtents = false;
  bool answersRequests = false;
};

Manager& TheManager() {
  static Manager manager;
  return manager;
}

// A running EWMH window manager names a window of its own on the root and
// on that window itself.
void LookAtManager(xcb_connection_t* connection) {
  const Atoms& atoms = TheAtoms(connection);
  const xcb_window_t root = Root(connection);
  Manager manager;
  const std::vector<uint32_t> check = Property(connection, root, atoms.supportingCheck, XCB_ATOM_WINDOW);
  if (!check.empty() && Property(connection, check[0], atoms.supportingCheck, XCB_ATOM_WINDOW) == check) {
    manager.present = true;
    const std::vector<uint32_t> supported = Property(connection, root, atoms.supported, XCB_ATOM_ATOM);
    auto supports = [&supported](xcb_atom_t atom) {
      return std::find(supported.begin(), supported.end(), atom) != supported.end();
    };
    manager.announcesExtents = supports(atoms.frameExtents);
    manager.answersRequests = manager.announcesExtents && supports(atoms.requestFrameExtents);
  }
  TheManager() = manager;
}

// _NET_FRAME_EXTENTS (left, right, top, bottom) of a window.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window) {
  const std::vector<uint32_t> extents = Property(connection, window, TheAtoms(connection).frameExtents,
                                                 XCB_ATOM_CARDINAL);
  if (extents.size() != 4) return std::nullopt;
  return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// The top-level window of ours that shows an X window.
PmWindow* TopLevelShowing(xcb_window_t xwindow) {
  for (HWND hwnd : PmAllWindows()) {
    PmWindow* window = PmFindWindow(hwnd);
    if (window->parent != HWND_DESKTOP || !window->widget) continue;
    const QWindow* handle = window->widget->windowHandle();
    if (handle && handle->handle() && handle->winId() == xwindow) return window;
  }
  return nullptr;
}

// Places a settling window again once its manager has announced the
// extents of its new decorations.
class ExtentsWatcher : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* connection = Connection();
    if (!connection || notify->atom != TheAtoms(connection).frameExtents) return false;
    PmWindow* window = TopLevelShowing(notify->window);
    if (window && window->settling) {
      const HWND hwnd = window->hwnd;
      // After Qt has seen the event too.
      QTimer::singleShot(0, qApp, [hwnd] { PmDecorationsSettled(hwnd); });
    }
    return false;
  }
};

void WatchExtents() {
  static ExtentsWatcher* watcher = nullptr;
  if (watcher || !QCoreApplication::instance()) return;
  watcher = new ExtentsWatcher;
  QCoreApplication::instance()->installNativeEventFilter(watcher);
}

}  // namespace

bool PmIsFrameless(const QWidget* widget) {
  const QWindow* handle = widget->windowHandle();
  return (handle ? handle->flags() : widget->windowFlags()) & Qt::FramelessWindowHint;
}

std::optional<QMargins> PmKnownDecorationMargins(const QWidget* widget) {
  if (PmIsFrameless(widget)) return QMargins();
  xcb_connection_t* connection = Connection();
  const QWindow* handle = widget->windowHandle();
  if (!connection) return handle ? handle->frameMargins() : QMargins();
  if (!TheManager().present) return QMargins();
  if (!handle || !handle->handle()) return std::nullopt;
  if (!TheManager().announcesExtents) {
    return widget->isVisible() ? std::optional<QMargins>(handle->frameMargins()) : std::nullopt;
  }
  return FrameExtents(connection, xcb_window_t(handle->winId()));
}

void PmLearnDecorationMargins(QWidget* widget) {
  xcb_connection_t* connection = Connection();
  if (!connection || PmIsFrameless(widget)) return;
  LookAtManager(connection);
  if (!TheManager().answersRequests) return;
  WatchExtents();
  const xcb_window_t xwindow = xcb_window_t(widget->winId());  // the native window, with its hints
  const Atoms& atoms = TheAtoms(connection);
  xcb_delete_property(connection, xwindow, atoms.frameExtents);
  xcb_client_message_event_t request;
  std::memset(&request, 0, sizeof request);
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = xwindow;
  request.type = atoms.requestFrameExtents;
  xcb_send_event(connection, 0, Root(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
  QElapsedTimer waited;
  waited.start();
  while (!FrameExtents(connection, xwindow) && waited.elapsed() < RequestWaitMs) QThread::msleep(2);
}

void PmSettleDecorations(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  xcb_connection_t* connection = Connection();
  if (!window || !connection || !TheManager().announcesExtents) return;
  WatchExtents();
  window->settling = true;
  QTimer::singleShot(SettleWaitMs, qApp, [hwnd] {
    if (PmWindow* settled = PmFindWindow(hwnd)) settled->settling = false;
  });
}

void PmDecorationsSettled(HWND hwnd) {
  PmWindow* window = PmFindWindow(hwnd);
  if (!window || !window->settling || !window->widget) return;
  window->settling = false;
  // A window the manager maximized or minimized meanwhile keeps what the
  // manager gave it.
  if (window->widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  PmApplyFrameRect(hwnd);
}
