# SPDX-License-Identifier: GPL-2.0-or-later
"""Sends malformed DDE calls to a process on the session bus.

usage: links_flood.py TARGET_PID COUNT

Owns a DDE name of its own, then sends COUNT calls to
org.quillday.Dde.P<TARGET_PID>, round robin over the kinds below; every
tenth call waits for its answer, which must be the D-Bus error the protocol
promises. At the end a well-formed Initiate must still be answered. Prints
one summary line per kind and exits 1 on any wrong answer.
"""
import os
import sys

import dbus
import dbus.lowlevel

INTERFACE = "org.quillday.Dde1"
PATH = "/org/quillday/Dde"
OVERSIZED_NAME = "N" * 300            # names are at most 255 bytes
OVERSIZED_DATA = b"D" * (64 * 1024 + 1)  # data at most 64 KiB
HUGE_STRING = "H" * (1024 * 1024)


def call(target, member, signature, args, interface=INTERFACE):
    message = dbus.lowlevel.MethodCallMessage(target, PATH, interface, member)
    if signature:
        message.append(*args, signature=signature)
    return message


def post_args(me, to=1, msg=0xA7, item="Verses", data=b"x", from_bus=None):
    return [dbus.UInt32(to), from_bus or me, dbus.UInt32(1), dbus.UInt32(msg), True, dbus.UInt16(0),
            dbus.UInt16(1), item, dbus.ByteArray(data)]


def kinds(target, me, n):
    """(name, a maker of the message, the error expected when it is answered) for call n."""
    unowned = "org.quillday.Dde.P1"
    return [
        ("initiate with wrong types", lambda: call(target, "Initiate", "uuuu", [1, 2, 3, 4]),
         "org.freedesktop.DBus.Error.InvalidSignature"),
        ("initiate without arguments", lambda: call(target, "Initiate", "", []),
         "org.freedesktop.DBus.Error.InvalidSignature"),
        ("post with wrong types", lambda: call(target, "Post", "usuubqqss", post_args(me)[:8] + ["data"]),
         "org.freedesktop.DBus.Error.InvalidSignature"),
        ("initiate with an oversized name", lambda: call(target, "Initiate", "sssu", [OVERSIZED_NAME, "", me, 1]),
         "org.freedesktop.DBus.Error.InvalidArgs"),
        ("initiate with a huge string", lambda: call(target, "Initiate", "sssu", ["", HUGE_STRING if n % 10 == 4 else
                                                                         OVERSIZED_NAME, me, 1]),
         "org.freedesktop.DBus.Error.InvalidArgs"),
        ("post with oversized data", lambda: call(target, "Post", "usuubqqsay", post_args(me, data=OVERSIZED_DATA)),
         "org.freedesktop.DBus.Error.InvalidArgs"),
        ("post with an oversized item", lambda: call(target, "Post", "usuubqqsay", post_args(me, item=OVERSIZED_NAME)),
         "org.freedesktop.DBus.Error.InvalidArgs"),
        ("post outside the DDE messages",
         lambda: call(target, "Post", "usuubqqsay", post_args(me, msg=0x20 + n % 3 * 0x7FFF)),
         "org.freedesktop.DBus.Error.InvalidArgs"),
        # Handles whose low 16 bits are below 0x10 never name a window.
        ("post to a stale or unknown window", lambda: call(target, "Post", "usuubqqsay",
                                                   post_args(me, to=(n % 65536) << 16 | n % 16)),
         "org.freedesktop.DBus.Error.AccessDenied"),
        ("post in another process's name", lambda: call(target, "Post", "usuubqqsay", post_args(me, from_bus=unowned)),
         "org.freedesktop.DBus.Error.AccessDenied"),
        ("initiate in another process's name", lambda: call(target, "Initiate", "sssu", ["", "", unowned, 1]),
         "org.freedesktop.DBus.Error.AccessDenied"),
        ("initiate with a new client window each time", lambda: call(target, "Initiate", "sssu", ["", "", me, n + 1]),
         None),
        ("unknown method", lambda: call(target, "Explode", "s", ["now"]), "org.freedesktop.DBus.Error.UnknownMethod"),
        ("unknown interface", lambda: call(target, "Initiate", "sssu", ["", "", me, 1], interface="org.example.Other"),
         "org.freedesktop.DBus.Error.UnknownInterface"),
    ]


def main():
    target = "org.quillday.Dde.P%s" % sys.argv[1]
    count = int(sys.argv[2])
    bus = dbus.SessionBus()
    me = "org.quillday.Dde.P%d" % os.getpid()
    bus.request_name(me)
    tally, wrong = {}, 0
    kind_count = len(kinds(target, me, 0))
    for n in range(count):
        name, make, expected = kinds(target, me, n)[n % kind_count]
        message = make()
        tally[name] = tally.get(name, 0) + 1
        if n % 10 != 0:
            message.set_no_reply(True)
            bus.send_message(message)
            continue
        try:
            bus.send_message_with_reply_and_block(message, 5000)
            got = None
        except dbus.DBusException as error:
            got = error.get_dbus_name()
        if got != expected:
            wrong += 1
            print("wrong answer to %s: %s (want %s)" % (name, got, expected))
    reply = bus.send_message_with_reply_and_block(call(target, "Initiate", "sssu", ["", "", me, 1]), 5000)
    print("after %d calls a well-formed Initiate is answered with %d acknowledgements" % (
        count, len(reply.get_args_list()[0])))
    for name, number in tally.items():
        print("%6d  %s" % (number, name))
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
