// SPDX-License-Identifier: GPL-2.0-or-later
// The arguments of the D-Bus DDE methods (docs/dde-dbus.md) as they arrive,
// checked and decoded into plain records before anything acts on them. It
// needs only QtCore, so a fuzzer can drive it with any argument list.
// Internal to pm/win.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "pm/os2def.h"

// Initiate(s app, s topic, s client_bus, u client_hwnd).
struct PmDdeInitiateArgs {
  QString app;
  QString topic;
  QString clientBus;
  uint clientHwnd = 0;
};

// Post(u to_hwnd, s from_bus, u from_hwnd, u msg, b has_struct, q status,
// q format, s item, ay data).
struct PmDdePostArgs {
  uint to = 0;
  QString fromBus;
  uint from = 0;
  ULONG msg = 0;
  bool hasStruct = false;
  USHORT status = 0;
  USHORT format = 0;
  QString item;
  QByteArray data;
};

// Why a call's arguments were refused, and the D-Bus error that says so.
enum class PmDdeArgsFault { None, InvalidSignature, InvalidArgs };
struct PmDdeArgsVerdict {
  PmDdeArgsFault fault = PmDdeArgsFault::None;
  const char* why = "";
};

// Checks the signature, the type of each argument, the bounds of names
// (255 bytes of UTF-8) and data (64 KiB), and that windows are not 0 and
// the message is one a peer may post. The record is filled only when the
// verdict is PmDdeArgsFault::None. Whether the caller owns the bus name it
// claims and may post to that window is checked afterwards, on the bus.
PmDdeArgsVerdict PmDdeDecodeInitiate(const QString& signature, const QVariantList& args, PmDdeInitiateArgs* out);
PmDdeArgsVerdict PmDdeDecodePost(const QString& signature, const QVariantList& args, PmDdePostArgs* out);

// Whether a name fits the bound of names on the bus.
bool PmDdeFitsName(const QString& name);
// Whether a peer may post msg: WM_DDE_REQUEST..WM_DDE_LAST but
// WM_DDE_INITIATEACK.
bool PmDdeIsPostable(ULONG msg);
