# SPDX-License-Identifier: GPL-2.0-or-later
"""A stand-in desktop notification server on the session bus that records
what reaches it.

It owns org.freedesktop.Notifications and answers Notify with ids 1, 2, ...
(a replaced notification keeps its id), writing one line per call to
--record:

  Notify app=Quillday replaces=0 summary=... body=<body, newlines as " | ">
         actions=default,Show the readings -> 1

For the test it also has org.quillday.StandIn.Invoke(u id, s action),
which emits ActionInvoked(id, action) as a real server does when the user
activates the notification. It prints "ready" once it is on the bus.
"""
import argparse

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
TEST_INTERFACE = "org.quillday.StandIn"


class Server(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, PATH)
        self.record_path, self.last_id = record, 0

    def record(self, line):
        with open(self.record_path, "a") as out:
            out.write(line + "\n")

    @dbus.service.method(INTERFACE, "susssasa{sv}i", "u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        if replaces:
            given = replaces
        else:
            self.last_id += 1
            given = self.last_id
        self.record("Notify app=%s replaces=%d summary=%s body=%s actions=%s -> %d" % (
            app, replaces, summary, body.replace("\n", " | "), ",".join(actions), given))
        return dbus.UInt32(given)

    @dbus.service.method(INTERFACE, "", "as")
    def GetCapabilities(self):
        return dbus.Array(["actions", "body"], signature="s")

    @dbus.service.method(INTERFACE, "", "ssss")
    def GetServerInformation(self):
        return ("stand-in", "quillday tests", "1", "1.2")

    @dbus.service.method(INTERFACE, "u", "")
    def CloseNotification(self, given):
        self.NotificationClosed(given, 3)

    @dbus.service.signal(INTERFACE, "us")
    def ActionInvoked(self, given, action):
        pass

    @dbus.service.signal(INTERFACE, "uu")
    def NotificationClosed(self, given, reason):
        pass

    @dbus.service.method(TEST_INTERFACE, "us", "")
    def Invoke(self, given, action):
        self.ActionInvoked(given, action)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, args.record)
    name = dbus.service.BusName(INTERFACE, bus)  # held while the server runs
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    main()
