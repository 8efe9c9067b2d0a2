// SPDX-License-Identifier: GPL-2.0-or-later
// Checking and decoding the arguments of Initiate and Post. The bus already
// matched the values with the message's signature, but nothing here relies
// on it: each argument's type is checked before its value is read, so an
// argument list of any shape gets a verdict, never a crash.
#include "win/dde_args.h"

#include "pm/dde.h"
#include "win/dde_bus.h"

namespace {

constexpr const char* InitiateSignature = "sssu";
constexpr const char* PostSignature = "usuubqqsay";

// The types a call's arguments arrive as, one per argument ("ay" is one).
constexpr QMetaType::Type InitiateTypes[] = {QMetaType::QString, QMetaType::QString, QMetaType::QString,
                                             QMetaType::UInt};
constexpr QMetaType::Type PostTypes[] = {QMetaType::UInt,   QMetaType::QString, QMetaType::UInt,
                                         QMetaType::UInt,   QMetaType::Bool,    QMetaType::UShort,
                                         QMetaType::UShort, QMetaType::QString, QMetaType::QByteArray};

// Every argument of the list has the type it must have, and none is missing
// or extra.
template <size_t N>
bool ArgumentsMatch(const QVariantList& args, const QMetaType::Type (&types)[N]) {
  if (args.size() != qsizetype(N)) return false;
  for (size_t i = 0; i < N; ++i) {
    if (args[qsizetype(i)].metaType().id() != int(types[i])) return false;
  }
  return true;
}

PmDdeArgsVerdict Refused(PmDdeArgsFault fault, const char* why) { return PmDdeArgsVerdict{fault, why}; }

}  // namespace

bool PmDdeFitsName(const QString& name) { return name.toUtf8().size() <= qsizetype(PmDdeMaxName); }

bool PmDdeIsPostable(ULONG msg) { return msg > WM_DDE_INITIATE && msg <= WM_DDE_LAST && msg != WM_DDE_INITIATEACK; }

PmDdeArgsVerdict PmDdeDecodeInitiate(const QString& signature, const QVariantList& args, PmDdeInitiateArgs* out) {
  if (signature != QLatin1String(InitiateSignature) || !ArgumentsMatch(args, InitiateTypes)) {
    return Refused(PmDdeArgsFault::InvalidSignature, "Initiate takes (s, s, s, u)");
  }
  PmDdeInitiateArgs decoded{args[0].toString(), args[1].toString(), args[2].toString(), args[3].toUInt()};
  if (!PmDdeFitsName(decoded.app) || !PmDdeFitsName(decoded.topic) || decoded.clientHwnd == 0) {
    return Refused(PmDdeArgsFault::InvalidArgs, "names are at most 255 bytes; the client window is not 0");
  }
  *out = std::move(decoded);
  return PmDdeArgsVerdict{};
}

PmDdeArgsVerdict PmDdeDecodePost(const QString& signature, const QVariantList& args, PmDdePostArgs* out) {
  if (signature != QLatin1String(PostSignature) || !ArgumentsMatch(args, PostTypes)) {
    return Refused(PmDdeArgsFault::InvalidSignature, "Post takes (u, s, u, u, b, q, q, s, ay)");
  }
  PmDdePostArgs decoded;
  decoded.to = args[0].toUInt();
  decoded.fromBus = args[1].toString();
  decoded.from = args[2].toUInt();
  decoded.msg = args[3].toUInt();
  decoded.hasStruct = args[4].toBool();
  decoded.status = USHORT(args[5].toUInt());
  decoded.format = USHORT(args[6].toUInt());
  decoded.item = args[7].toString();
  decoded.data = args[8].toByteArray();
  if (!PmDdeIsPostable(decoded.msg) || decoded.from == 0) {
    return Refused(PmDdeArgsFault::InvalidArgs, "not a DDE message");
  }
  if (!PmDdeFitsName(decoded.item) || decoded.data.size() > qsizetype(PmDdeMaxData)) {
    return Refused(PmDdeArgsFault::InvalidArgs, "item over 255 bytes or data over 64 KiB");
  }
  *out = std::move(decoded);
  return PmDdeArgsVerdict{};
}
