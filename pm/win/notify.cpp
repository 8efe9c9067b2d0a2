// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications over D-Bus (org.freedesktop.Notifications, Notify
// with the action "default", and its ActionInvoked signal), and the test of
// whether a window is covered by others.
//
// Notify is called without waiting: the id the server gives arrives with
// its reply, and only an ActionInvoked for that id and "default", sent by
// the bus name's owner, posts the caller's message. The service's signals
// are matched on its owner by the bus library itself.
#include "pm/notify.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "pm/cp850.h"
#include "pm/win.h"
#include "win/internal.h"

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
constexpr const char* DefaultAction = "default";
constexpr size_t MaxBodyCharacters = 1000;
// Milliseconds the server shows it; -1 leaves that to the server.
constexpr int ServerTimeout = -1;

// The notification shown last and what its activation posts.
struct Shown {
  uint id = 0;
  HWND hwnd = NULLHANDLE;
  ULONG msg = 0;
  MPARAM mp1 = nullptr;
};

class NotificationListener : public QObject {
  Q_OBJECT

 public:
  Shown shown;
  bool listening = false;

 public slots:
  void actionInvoked(uint id, const QString& action) {
    if (id == 0 || id != shown.id || action != QLatin1String(DefaultAction)) return;
    WinPostMsg(shown.hwnd, shown.msg, shown.mp1, MPVOID);
  }
  void notificationClosed(uint id, uint /*reason*/) {
    if (id == shown.id) shown.id = 0;
  }
};

NotificationListener& Listener() {
  static NotificationListener* listener = new NotificationListener;
  return *listener;
}

void Listen(QDBusConnection bus) {
  NotificationListener& listener = Listener();
  if (listener.listening) return;
  listener.listening = bus.connect(Service, Path, Interface, "ActionInvoked", &listener,
                                   SLOT(actionInvoked(uint, QString)));
  bus.connect(Service, Path, Interface, "NotificationClosed", &listener, SLOT(notificationClosed(uint, uint)));
}

}  // namespace

BOOL PmNotify(PCSZ summary, PCSZ body, HWND hwnd, ULONG msg, MPARAM mp1) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return FALSE;
  Listen(bus);
  NotificationListener& listener = Listener();
  QString text = QString::fromStdString(PmCp850ToUtf8(body ? body : ""));
  text.truncate(qsizetype(MaxBodyCharacters));
  QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, "Notify");
  call << QStringLiteral("Quillday") << listener.shown.id << QStringLiteral("quillday")
       << QString::fromStdString(PmCp850ToUtf8(summary ? summary : "")) << text
       << QStringList{QLatin1String(DefaultAction), QStringLiteral("Show the readings")} << QVariantMap()
       << ServerTimeout;
  listener.shown = Shown{0, hwnd, msg, mp1};
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &listener);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &listener, [watcher] {
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isValid()) Listener().shown.id = reply.value();
    watcher->deleteLater();
  });
  return TRUE;
}

// ---- Covered windows --------------------------------------------------------------

namespace {

// The children of a window, bottom to top, and its parent (0 for the root).
struct XcbWindowList {
  xcb_window_t parent = 0;
  std::vector<xcb_window_t> children;
};

bool QueryTree(xcb_connection_t* connection, xcb_window_t window, XcbWindowList* list) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (!reply) return false;
  list->parent = reply->parent;
  const xcb_window_t* children = xcb_query_tree_children(reply);
  list->children.assign(children, children + xcb_query_tree_children_length(reply));
  free(reply);
  return true;
}

// The rectangle of a child of the root window, when it is shown.
bool ShownRectangle(xcb_connection_t* connection, xcb_window_t window, QRect* rect) {
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr);
  if (!attributes) return false;
  const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  if (!viewable) return false;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                              nullptr);
  if (!geometry) return false;
  const int border = geometry->border_width;
  *rect = QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
  free(geometry);
  return true;
}

// 1 when a shown window above the top-level window (or the frame a window
// manager put around it) overlaps it, 0 when none does, -1 when the X
// server could not be asked.
int CoveredUnderX(QWidget* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return -1;
  xcb_connection_t* connection = x11->connection();
  xcb_window_t topLevel = xcb_window_t(window->winId());
  XcbWindowList list;
  // Climb to the child of the root that holds the window; a few levels at
  // most (a window manager's frame), bounded against a looping server.
  for (int level = 0; level < 16; ++level) {
    if (!QueryTree(connection, topLevel, &list)) return -1;
    XcbWindowList parentList;
    if (!QueryTree(connection, list.parent, &parentList)) return -1;
    if (parentList.parent == 0) {
      list = parentList;  // the root's children, bottom to top
      break;
    }
    topLevel = list.parent;
  }
  QRect own;
  bool above = false;
  bool covered = false;
  for (const xcb_window_t child : list.children) {
    if (child == topLevel) {
      if (!ShownRectangle(connection, child, &own)) return 1;  // not shown is not seen
      above = true;
      continue;
    }
    QRect other;
    if (above && ShownRectangle(connection, child, &other) && other.intersects(own)) covered = true;
  }
  return above ? (covered ? 1 : 0) : -1;
}

}  // namespace

BOOL PmWindowMinimized(HWND hwnd) {
  QWidget* widget = PmWidgetOfWindow(hwnd);
  if (!widget) return FALSE;
  const QWidget* window = widget->window();
  return window->isMinimized() || !window->isVisible();
}

BOOL PmWindowCovered(HWND hwnd) {
  QWidget* widget = PmWidgetOfWindow(hwnd);
  if (!widget) return FALSE;
  QWidget* window = widget->window();
  const int covered = CoveredUnderX(window);
  if (covered >= 0) return covered == 1;
  return !window->isActiveWindow();
}

#include "notify.moc"
