// SPDX-License-Identifier: GPL-2.0-or-later
// One window per folder over the user's D-Bus session bus. The first start
// in a folder exports /org/quillday/Folder (interface org.quillday.Folder1,
// method Raise) and then owns "org.quillday.Folder.D<device>_I<inode>",
// named by the folder's device and inode numbers rather than by a path, so
// every path that reaches the folder (a link, a bind mount) gives the same
// name, and a folder removed while a start runs in it keeps its own. A
// later start in the same folder finds the name taken and calls Raise on
// its owner, which brings its main window to the front. The bus gives a
// name to one process only and takes it back when that process ends,
// however it ends, so two starts at the same moment cannot both win and a
// crashed first start leaves nothing behind. The session bus is the user's
// own, so only the user's programs can ask; Raise takes no arguments and
// does nothing but raise the window. An owner that answers Raise with
// anything but the empty reply is not a Quillday window and counts as one
// that does not answer.
#include "pm/folder_instance.h"

#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <string>

#include "pm/front.h"
#include "win/session_bus.h"

namespace {

constexpr const char* NamePrefix = "org.quillday.Folder.";
constexpr const char* ObjectPath = "/org/quillday/Folder";
constexpr const char* Interface = "org.quillday.Folder1";
constexpr const char* RaiseMethod = "Raise";
// How long a later start waits for the holder's answer: a holder busy in a
// modal loop still answers at once, one that does not answer is hung.
constexpr int RaiseTimeMs = 3000;
// A holder may end between our failed claim and our call; then the claim
// is tried again, this many times in all.
constexpr int ClaimAttempts = 3;

constexpr const char* IntrospectionXml =
    "<interface name=\"org.quillday.Folder1\"><method name=\"Raise\"/></interface>";

HWND FolderWindow = 0;

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

class FolderObject : public QDBusVirtualObject {
 public:
  QString introspect(const QString& /*path*/) const override { return QString::fromLatin1(IntrospectionXml); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const bool isRaise = message.type() == QDBusMessage::MethodCallMessage &&
                         message.interface() == QLatin1String(Interface) &&
                         message.member() == QLatin1String(RaiseMethod) && message.arguments().isEmpty();
    if (isRaise && FolderWindow) PmBringToFront(FolderWindow);
    if (!message.isReplyRequired()) return true;
    connection.send(isRaise ? message.createReply()
                            : message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("unknown method")));
    return true;
  }
};

FolderObject* TheObject() {
  static FolderObject object;
  return &object;
}

// The object stays exported for the life of the process; a Raise that
// comes while no window is set is answered and moves nothing.
bool ExportObject() {
  static bool exported = Bus().registerVirtualObject(QLatin1String(ObjectPath), TheObject());
  return exported;
}

bool TakeName(const QString& name) {
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = Bus().interface()->registerService(
      name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

// Asks the holder of the name to raise its window. The error "no such name"
// means it ended meanwhile.
QDBusMessage AskToRaise(const QString& name) {
  const QDBusMessage call = QDBusMessage::createMethodCall(name, QLatin1String(ObjectPath), QLatin1String(Interface),
                                                           QLatin1String(RaiseMethod));
  return Bus().call(call, QDBus::Block, RaiseTimeMs);
}

// Only the empty reply is the answer of a Quillday window that was raised.
bool WasRaised(const QDBusMessage& answer) {
  return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().isEmpty() && answer.signature().isEmpty();
}

bool HolderEnded(const QDBusMessage& answer) {
  return answer.type() == QDBusMessage::ErrorMessage &&
         (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
          answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"));
}

}  // namespace

std::string PmFolderBusName(const char* folder) {
  struct stat status {};
  if (!folder || stat(folder, &status) != 0) return std::string();
  return std::string(NamePrefix) + "D" + std::to_string(status.st_dev) + "_I" + std::to_string(status.st_ino);
}

PmFolderClaim PmClaimFolder(const char* folder) {
  if (!folder || !PmSessionBusConfigured() || !Bus().isConnected() || !Bus().interface()) return PmFolderClaim::NoBus;
  const std::string busName = PmFolderBusName(folder);
  // A folder that cannot be examined cannot be named: run on its own.
  if (busName.empty()) return PmFolderClaim::NoBus;
  const QString name = QString::fromStdString(busName);
  // The object is there before the name, so a later start's call never
  // finds the name without it.
  if (!ExportObject()) return PmFolderClaim::NoBus;
  for (int attempt = 0; attempt < ClaimAttempts; ++attempt) {
    if (TakeName(name)) return PmFolderClaim::Owned;
    const QDBusMessage answer = AskToRaise(name);
    if (WasRaised(answer)) return PmFolderClaim::Raised;
    if (!HolderEnded(answer)) break;
  }
  return PmFolderClaim::NoAnswer;
}

void PmSetFolderWindow(HWND frame) { FolderWindow = frame; }
