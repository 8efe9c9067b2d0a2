# SPDX-License-Identifier: GPL-2.0-or-later
"""A DDE peer on the session bus that records what reaches it.

It owns org.quillday.Dde.P<pid>, answers Initiate under --app/--topic
(default "TOMUS"/"Verses"; an empty asked name means any), and writes one
line per call to --record, with the parts that differ from run to run
(handles, the caller's bus name) checked and written as fixed words:

  Initiate app=TOMUS topic=Verses client_bus=caller client_hwnd=nonzero
  Post to=server from=caller msg=0xa7 has_struct=1 status=0x0000 format=1
       item=Verses cbData=20 offabData=19 data=<hex>

With --ack it answers WM_DDE_EXECUTE with WM_DDE_ACK (DDE_FACK, the same
item and data) and WM_DDE_TERMINATE with WM_DDE_TERMINATE, as a server
should. It prints "ready" once it is on the bus.
"""
import argparse
import os

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.quillday.Dde1"
PATH = "/org/quillday/Dde"
SERVER_HWND = 7
WM_DDE_ACK, WM_DDE_EXECUTE, WM_DDE_TERMINATE = 0xA2, 0xA7, 0xA8
DDE_FACK = 0x0001


class Peer(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus, self.args = bus, args
        self.name = "org.quillday.Dde.P%d" % os.getpid()

    def record(self, line):
        with open(self.args.record, "a") as out:
            out.write(line + "\n")

    def caller(self, claimed, sender):
        try:
            return "caller" if self.bus.get_name_owner(claimed) == sender else "other:" + claimed
        except dbus.DBusException:
            return "unowned:" + claimed

    @dbus.service.method(INTERFACE, "sssu", "a(uss)", sender_keyword="sender")
    def Initiate(self, app, topic, client_bus, client_hwnd, sender=None):
        self.record("Initiate app=%s topic=%s client_bus=%s client_hwnd=%s" % (
            app, topic, self.caller(client_bus, sender), "nonzero" if client_hwnd else "0"))
        fits = app in ("", self.args.app) and topic in ("", self.args.topic)
        return dbus.Array([(SERVER_HWND, self.args.app, self.args.topic)] if fits else [], signature="(uss)")

    @dbus.service.method(INTERFACE, "usuubqqsay", "", sender_keyword="sender")
    def Post(self, to, from_bus, from_hwnd, msg, has_struct, status, fmt, item, data, sender=None):
        data = bytes(data)
        layout = "cbData=%d offabData=%d " % (len(data), 12 + len(item.encode("cp850")) + 1) if has_struct else ""
        self.record("Post to=%s from=%s msg=%#x has_struct=%d status=%#06x format=%d item=%s %sdata=%s" % (
            "server" if to == SERVER_HWND else to, self.caller(from_bus, sender), msg, has_struct, status, fmt,
            item, layout, data.hex()))
        if self.args.ack and msg == WM_DDE_EXECUTE:
            self.post(from_bus, from_hwnd, WM_DDE_ACK, True, DDE_FACK, fmt, item, data)
        if self.args.ack and msg == WM_DDE_TERMINATE:
            self.post(from_bus, from_hwnd, WM_DDE_TERMINATE, False, 0, 0, "", b"")

    def post(self, bus_name, hwnd, msg, has_struct, status, fmt, item, data):
        call = dbus.lowlevel.MethodCallMessage(bus_name, PATH, INTERFACE, "Post")
        call.append(dbus.UInt32(hwnd), self.name, dbus.UInt32(SERVER_HWND), dbus.UInt32(msg),
                    dbus.Boolean(has_struct), dbus.UInt16(status), dbus.UInt16(fmt), item,
                    dbus.ByteArray(data), signature="usuubqqsay")
        call.set_no_reply(True)
        self.bus.send_message(call)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--app", default="TOMUS")
    parser.add_argument("--topic", default="Verses")
    parser.add_argument("--ack", action="store_true")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    peer = Peer(bus, args)
    name = dbus.service.BusName(peer.name, bus)  # held while the peer runs
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
