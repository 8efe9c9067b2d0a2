# SPDX-License-Identifier: GPL-2.0-or-later
"""A DDE server that, once in a conversation, floods its client with blocks.

usage: dde_block_flood.py BATCHES COUNT SIZE

Answers Initiate as "TOMUS"/"Verses". When the client's WM_DDE_EXECUTE
arrives, it posts BATCHES batches of COUNT messages to the client window,
each with a DDESTRUCT of SIZE data bytes, the message numbers going round
WM_DDE_REQUEST..WM_DDE_LAST (all but WM_DDE_INITIATEACK and
WM_DDE_TERMINATE, so the client stays in the conversation it thinks it
left). After each batch it waits until the client has read everything sent
(a blocking Introspect call, which the client answers after the posts
before it) and prints "batch N"; then it pauses a second for the caller to
measure the client. It prints "ready" once it is on the bus.
"""
import os
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.quillday.Dde1"
PATH = "/org/quillday/Dde"
SERVER_HWND = 7
WM_DDE_EXECUTE = 0xA7
MESSAGES = [m for m in range(0xA1, 0xB0) if m not in (0xA8, 0xA9)]


class Flooder(dbus.service.Object):
    def __init__(self, bus, batches, count, size):
        super().__init__(bus, PATH)
        self.bus, self.batches, self.count, self.size = bus, batches, count, size
        self.name = "org.quillday.Dde.P%d" % os.getpid()
        self.started = False

    @dbus.service.method(INTERFACE, "sssu", "a(uss)")
    def Initiate(self, app, topic, client_bus, client_hwnd):
        return dbus.Array([(SERVER_HWND, "TOMUS", "Verses")], signature="(uss)")

    @dbus.service.method(INTERFACE, "usuubqqsay", "")
    def Post(self, to, from_bus, from_hwnd, msg, has_struct, status, fmt, item, data):
        if msg == WM_DDE_EXECUTE and not self.started:
            self.started = True
            GLib.idle_add(self.flood, str(from_bus), int(from_hwnd))

    def flood(self, client_bus, client_hwnd):
        payload = dbus.ByteArray(b"F" * self.size)
        for batch in range(1, self.batches + 1):
            for n in range(self.count):
                call = dbus.lowlevel.MethodCallMessage(client_bus, PATH, INTERFACE, "Post")
                call.append(dbus.UInt32(client_hwnd), self.name, dbus.UInt32(SERVER_HWND),
                            dbus.UInt32(MESSAGES[n % len(MESSAGES)]), True, dbus.UInt16(0), dbus.UInt16(1),
                            "Verses", payload, signature="usuubqqsay")
                call.set_no_reply(True)
                self.bus.send_message(call)
            sync = dbus.lowlevel.MethodCallMessage(client_bus, PATH, "org.freedesktop.DBus.Introspectable",
                                                   "Introspect")
            self.bus.send_message_with_reply_and_block(sync, 60000)
            print("batch %d" % batch, flush=True)
            time.sleep(1)
        print("done", flush=True)
        return False


def main():
    batches, count, size = (int(a) for a in sys.argv[1:4])
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    flooder = Flooder(bus, batches, count, size)
    name = dbus.service.BusName(flooder.name, bus)  # held while the peer runs
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
