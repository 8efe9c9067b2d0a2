# SPDX-License-Identifier: GPL-2.0-or-later
"""Owns many DDE bus names and never answers a call to any of them.

usage: silent_names.py COUNT

Requests org.quillday.Dde.P<n> for COUNT numbers n that no process has,
prints "ready" and then sleeps without reading the bus, so every call to
those names waits until its caller gives up.
"""
import sys
import time

import dbus

FIRST = 4000000000  # above any process id


def main():
    bus = dbus.SessionBus()
    for n in range(int(sys.argv[1])):
        bus.request_name("org.quillday.Dde.P%d" % (FIRST + n), dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    print("ready", flush=True)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
