// SPDX-License-Identifier: GPL-2.0-or-later
// DDE between processes over the user's D-Bus session bus (the protocol is
// in docs/dde-dbus.md). When the window system starts and a session bus is
// configured, the process owns "org.quillday.Dde.P<pid>" and exports
// /org/quillday/Dde with org.quillday.Dde1: Initiate delivers
// WM_DDE_INITIATE to our top-level windows and answers with the servers'
// WinDdeRespond; Post hands a DDE message to one of our windows. Without a
// session bus nothing is registered and DDE stays inside the process.
//
// Everything a peer sends is untrusted: the argument types must match
// exactly, names are at most 255 bytes and data 64 KiB, the claimed bus
// name must belong to the caller, and a peer may post only to a window of
// ours that took part in a conversation with it. A malformed call gets a
// D-Bus error (when it wants a reply); nothing a peer sends crashes us.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "pm/dos.h"
#include "win/core.h"
#include "win/dde_args.h"
#include "win/dde_bus.h"
#include "win/session_bus.h"

// One server's answer in an Initiate reply: (server_hwnd, app, topic).
struct PmDdeAck {
  uint hwnd = 0;
  QString app;
  QString topic;
};
Q_DECLARE_METATYPE(PmDdeAck)

QDBusArgument& operator<<(QDBusArgument& argument, const PmDdeAck& ack) {
  argument.beginStructure();
  argument << ack.hwnd << ack.app << ack.topic;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PmDdeAck& ack) {
  argument.beginStructure();
  argument >> ack.hwnd >> ack.app >> ack.topic;
  argument.endStructure();
  return argument;
}

namespace {

constexpr const char* NamePrefix = "org.quillday.Dde.P";
constexpr const char* ObjectPath = "/org/quillday/Dde";
constexpr const char* Interface = "org.quillday.Dde1";
constexpr const char* AcksSignature = "a(uss)";
// How long one initiate may take in all: listing the peers and waiting for
// all their answers together.
constexpr int InitiateTimeMs = 1000;
// How long a peer that let the last Initiate go unanswered is waited for:
// a hung process is not waited for again at every retry of a link, while
// one that was only busy still answers in time once it is free.
constexpr int SilentPeerTimeMs = 50;
// Answers taken from one peer's Initiate reply, and owners remembered.
constexpr int MaxAcks = 64;
constexpr size_t MaxKnownOwners = 256;

// The Initiate call being handled: its client's proxy, the client's
// process and the answers collected so far.
struct IncomingInitiate {
  HWND proxy;
  std::string bus;
  std::vector<PmDdeAck> acks;
};

class DdeObject;

struct BusState {
  bool joined = false;
  QString name;  // our own well-known name
  DdeObject* object = nullptr;
  QDBusServiceWatcher* watcher = nullptr;  // the peers we know, for when they leave
  std::map<QString, QString> owners;       // well-known name -> unique name, confirmed by the bus
  IncomingInitiate* incoming = nullptr;
};

BusState& TheBus() {
  static BusState bus;
  return bus;
}

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

// ---- Who is calling --------------------------------------------------------------------

// Keeps an eye on a peer's name, so that its owner, proxies and partners
// are forgotten when it leaves the bus or changes hands.
void Watch(const QString& name) {
  QDBusServiceWatcher* watcher = TheBus().watcher;
  if (watcher->watchedServices().size() >= qsizetype(MaxKnownOwners)) watcher->setWatchedServices({});
  watcher->addWatchedService(name);
}

// True when the caller of message owns claimed, a DDE bus name. The bus
// daemon is asked once per name and owner; a change of owner is noticed
// through the watch.
bool CallerOwns(const QString& claimed, const QDBusMessage& message) {
  if (!claimed.startsWith(QLatin1String(NamePrefix)) || !PmDdeFitsName(claimed)) return false;
  std::map<QString, QString>& owners = TheBus().owners;
  auto known = owners.find(claimed);
  if (known != owners.end()) return known->second == message.service();
  const QDBusReply<QString> owner = Bus().interface()->serviceOwner(claimed);
  if (!owner.isValid() || owner.value() != message.service()) return false;
  if (owners.size() >= MaxKnownOwners) owners.clear();
  owners[claimed] = owner.value();
  Watch(claimed);
  return true;
}

void PeerChanged(const QString& name) {
  TheBus().owners.erase(name);
  PmDdeForgetPeer(name.toStdString());
}

// ---- Calls from other processes ---------------------------------------------------------

QDBusMessage Refusal(const QDBusMessage& message, QDBusError::ErrorType type, const char* why) {
  return message.createErrorReply(type, QString::fromLatin1(why));
}

// A call whose arguments were refused before anything acted on them.
QDBusMessage ArgumentsRefused(const QDBusMessage& message, const PmDdeArgsVerdict& verdict) {
  const QDBusError::ErrorType type = verdict.fault == PmDdeArgsFault::InvalidSignature ? QDBusError::InvalidSignature
                                                                                       : QDBusError::InvalidArgs;
  return Refusal(message, type, verdict.why);
}

QDBusMessage HandleInitiate(const QDBusMessage& message) {
  PmDdeInitiateArgs args;
  const PmDdeArgsVerdict verdict = PmDdeDecodeInitiate(message.signature(), message.arguments(), &args);
  if (verdict.fault != PmDdeArgsFault::None) return ArgumentsRefused(message, verdict);
  if (!CallerOwns(args.clientBus, message))
    return Refusal(message, QDBusError::AccessDenied, "client_bus is not yours");
  const HWND proxy = PmDdeProxyFor(args.clientBus.toStdString(), args.clientHwnd);
  if (!proxy) return Refusal(message, QDBusError::LimitsExceeded, "no window handle left");
  IncomingInitiate incoming{proxy, args.clientBus.toStdString(), {}};
  IncomingInitiate* outer = std::exchange(TheBus().incoming, &incoming);
  PmDdeBroadcastInitiate(proxy, PmCp850(args.app), PmCp850(args.topic));
  TheBus().incoming = outer;
  return message.createReply(QVariant::fromValue(QList<PmDdeAck>(incoming.acks.begin(), incoming.acks.end())));
}

// Hands a posted message to our window, from the sender's proxy; an empty
// reply, or the reason it was dropped.
QDBusMessage HandlePost(const QDBusMessage& message) {
  PmDdePostArgs args;
  const PmDdeArgsVerdict verdict = PmDdeDecodePost(message.signature(), message.arguments(), &args);
  if (verdict.fault != PmDdeArgsFault::None) return ArgumentsRefused(message, verdict);
  if (!CallerOwns(args.fromBus, message) || !PmDdeIsPartner(args.fromBus.toStdString(), args.to)) {
    return Refusal(message, QDBusError::AccessDenied, "not a window in conversation with you");
  }
  const HWND proxy = PmDdeProxyFor(args.fromBus.toStdString(), args.from);
  PDDESTRUCT dde = nullptr;
  if (args.hasStruct) {
    const std::string item = PmCp850(args.item);
    const std::string data = args.data.toStdString();
    dde = PmDdeNewStruct(args.format, item.c_str(), data.data(), ULONG(data.size()), args.status);
  }
  if (!proxy || (args.hasStruct && !dde)) return Refusal(message, QDBusError::NoMemory, "out of memory");
  if (!WinPostMsg(args.to, args.msg, MPFROMHWND(proxy), MPFROMP(dde)) && dde) DosFreeMem(dde);
  return message.createReply();
}

const char* const IntrospectionXml =
    "  <interface name=\"org.quillday.Dde1\">\n"
    "    <method name=\"Initiate\">\n"
    "      <arg name=\"app\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"topic\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"client_bus\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"client_hwnd\" type=\"u\" direction=\"in\"/>\n"
    "      <arg name=\"acks\" type=\"a(uss)\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Post\">\n"
    "      <annotation name=\"org.freedesktop.DBus.Method.NoReply\" value=\"true\"/>\n"
    "      <arg name=\"to_hwnd\" type=\"u\" direction=\"in\"/>\n"
    "      <arg name=\"from_bus\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"from_hwnd\" type=\"u\" direction=\"in\"/>\n"
    "      <arg name=\"msg\" type=\"u\" direction=\"in\"/>\n"
    "      <arg name=\"has_struct\" type=\"b\" direction=\"in\"/>\n"
    "      <arg name=\"status\" type=\"q\" direction=\"in\"/>\n"
    "      <arg name=\"format\" type=\"q\" direction=\"in\"/>\n"
    "      <arg name=\"item\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"data\" type=\"ay\" direction=\"in\"/>\n"
    "    </method>\n"
    "  </interface>\n";

// The whole introspection document of /org/quillday/Dde.
QString IntrospectionDocument() {
  return QStringLiteral(
             "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n"
             "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
             "    <method name=\"Introspect\"><arg name=\"xml\" type=\"s\" direction=\"out\"/></method>\n"
             "  </interface>\n") +
         QLatin1String(IntrospectionXml) + QStringLiteral("</node>\n");
}

// A method call may leave out its interface; the member then names the
// method, and ours are the only ones of that name on the object.
bool CallsInterface(const QDBusMessage& message, const char* interface) {
  return message.interface().isEmpty() || message.interface() == QLatin1String(interface);
}

QDBusMessage Answer(const QDBusMessage& message) {
  if (CallsInterface(message, "org.freedesktop.DBus.Introspectable") &&
      message.member() == QLatin1String("Introspect")) {
    return message.createReply(IntrospectionDocument());
  }
  if (!CallsInterface(message, Interface)) {
    return Refusal(message, QDBusError::UnknownInterface, "unknown interface");
  }
  if (message.member() == QLatin1String("Initiate")) return HandleInitiate(message);
  if (message.member() == QLatin1String("Post")) return HandlePost(message);
  return Refusal(message, QDBusError::UnknownMethod, "unknown method");
}

// The exported object: every call to /org/quillday/Dde comes here, on the
// one thread, from the event loop that is running (WinGetMsg, a modal loop).
class DdeObject : public QDBusVirtualObject {
 public:
  QString introspect(const QString& /*path*/) const override { return QString::fromLatin1(IntrospectionXml); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QDBusMessage answer = Answer(message);
    if (message.isReplyRequired()) connection.send(answer);
    return true;
  }
};

// ---- Joining and leaving the bus ------------------------------------------------------------

void LeaveBus() {
  BusState& bus = TheBus();
  if (!bus.joined) return;
  Bus().unregisterObject(QLatin1String(ObjectPath));
  Bus().unregisterService(bus.name);
  delete bus.object;
  delete bus.watcher;
  PmDdeForgetAllPeers();
  bus = BusState();
}

// Runs as the QApplication starts (WinInitialize): from then on our
// windows can be reached, so servers such as Tomus are found by clients.
void JoinBus() {
  if (!PmSessionBusConfigured() || TheBus().joined || !Bus().isConnected()) return;
  qDBusRegisterMetaType<PmDdeAck>();
  qDBusRegisterMetaType<QList<PmDdeAck>>();
  BusState& bus = TheBus();
  bus.name = QLatin1String(NamePrefix) + QString::number(getpid());
  bus.object = new DdeObject;
  if (!Bus().registerVirtualObject(QLatin1String(ObjectPath), bus.object) || !Bus().registerService(bus.name)) {
    Bus().unregisterObject(QLatin1String(ObjectPath));
    delete bus.object;
    bus = BusState();
    return;
  }
  bus.watcher = new QDBusServiceWatcher(QString(), Bus(), QDBusServiceWatcher::WatchForOwnerChange);
  QObject::connect(bus.watcher, &QDBusServiceWatcher::serviceOwnerChanged, bus.watcher, PeerChanged);
  bus.joined = true;
  qAddPostRoutine(LeaveBus);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(JoinBus)

bool PmSessionBusConfigured() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// ---- Calls to other processes ------------------------------------------------------------------

namespace {

// The other DDE processes on the bus, by their well-known names.
QStringList PeerNames() {
  const QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
  const QDBusMessage reply = Bus().call(call, QDBus::Block, InitiateTimeMs);
  QStringList peers;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("as")) return peers;
  for (const QString& name : reply.arguments().at(0).toStringList()) {
    if (name.startsWith(QLatin1String(NamePrefix)) && name != TheBus().name && PmDdeFitsName(name)) peers << name;
  }
  return peers;
}

// The peers whose last Initiate went unanswered (at most MaxKnownOwners).
QSet<QString>& SilentPeers() {
  static QSet<QString> silent;
  return silent;
}

void NoteWhetherSilent(const QString& peer, const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage ||
      reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
    SilentPeers().remove(peer);
    return;
  }
  if (SilentPeers().size() >= qsizetype(MaxKnownOwners)) SilentPeers().clear();
  SilentPeers().insert(peer);
}

// Reads at most MaxAcks well-formed answers of a peer's Initiate reply.
std::vector<PmDdeAck> ReadAcks(const QDBusMessage& reply) {
  std::vector<PmDdeAck> acks;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(AcksSignature)) return acks;
  const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd() && acks.size() < size_t(MaxAcks)) {
    PmDdeAck ack;
    list >> ack;
    if (ack.hwnd != 0 && PmDdeFitsName(ack.app) && PmDdeFitsName(ack.topic)) acks.push_back(ack);
  }
  // Reading into the array gave the argument a reader of its own, which
  // holds the reply; only ending the array hands the argument back to the
  // reader it had and lets the reply go.
  list.endArray();
  return acks;
}

// Each server of a peer that answered becomes a proxy, a partner of our
// client, and a WM_DDE_INITIATEACK at the client.
void DeliverAcks(HWND hwndClient, const QString& peer, const std::vector<PmDdeAck>& acks) {
  for (const PmDdeAck& ack : acks) {
    const HWND proxy = PmDdeProxyFor(peer.toStdString(), ack.hwnd);
    if (!proxy || !PmFindWindow(hwndClient)) continue;
    Watch(peer);
    PmDdeAddPartner(peer.toStdString(), hwndClient);
    PmDdeSendInitiateAck(hwndClient, proxy, PmCp850(ack.app), PmCp850(ack.topic));
  }
}

}  // namespace

// Every peer is asked at once and the answers are awaited together, so the
// whole initiate takes at most about InitiateTimeMs however many peers
// there are, and however many of them never answer. Waiting for a pending
// call blocks on the bus connection's own thread and runs none of our
// event loop, as a blocking call would.
void PmDdeInitiateRemote(HWND hwndClient, const std::string& app, const std::string& topic) {
  if (!TheBus().joined) return;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::pair<QString, QDBusPendingCall>> asked;
  for (const QString& peer : PeerNames()) {
    QDBusMessage call = QDBusMessage::createMethodCall(peer, QLatin1String(ObjectPath), QLatin1String(Interface),
                                                       QStringLiteral("Initiate"));
    call.setAutoStartService(false);
    call << PmQString(app) << PmQString(topic) << TheBus().name << uint(hwndClient);
    const int left = std::max(1, InitiateTimeMs - int(clock.elapsed()));
    asked.emplace_back(peer,
                       Bus().asyncCall(call, SilentPeers().contains(peer) ? std::min(left, SilentPeerTimeMs) : left));
  }
  for (auto& [peer, pending] : asked) {
    pending.waitForFinished();
    NoteWhetherSilent(peer, pending.reply());
    DeliverAcks(hwndClient, peer, ReadAcks(pending.reply()));
  }
}

bool PmDdeRespondRemote(HWND hwndClient, HWND hwndServer, const std::string& app, const std::string& topic) {
  IncomingInitiate* incoming = TheBus().incoming;
  if (!incoming || incoming->proxy != hwndClient || incoming->acks.size() >= size_t(MaxAcks)) return false;
  incoming->acks.push_back(PmDdeAck{hwndServer, PmQString(app), PmQString(topic)});
  PmDdeAddPartner(incoming->bus, hwndServer);
  return true;
}

bool PmDdePostRemote(HWND hwndTo, HWND hwndFrom, ULONG msg, PDDESTRUCT dde) {
  PmDdeRemoteWindow remote;
  const std::string item = dde ? PmDdeItemName(dde) : std::string();
  const std::string data = dde ? PmDdeData(dde) : std::string();
  const USHORT status = dde ? dde->fsStatus : 0, format = dde ? dde->usFormat : 0;
  const bool hasStruct = dde != nullptr;
  if (dde) DosFreeMem(dde);
  if (!TheBus().joined || !PmDdeRemoteOf(hwndTo, &remote) || item.size() > PmDdeMaxName || data.size() > PmDdeMaxData) {
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(remote.bus), QLatin1String(ObjectPath),
                                                     QLatin1String(Interface), QStringLiteral("Post"));
  call.setAutoStartService(false);
  call << uint(remote.hwnd) << TheBus().name << uint(hwndFrom) << uint(msg) << hasStruct
       << QVariant::fromValue(ushort(status)) << QVariant::fromValue(ushort(format)) << PmQString(item)
       << QByteArray::fromStdString(data);
  return Bus().send(call);
}
