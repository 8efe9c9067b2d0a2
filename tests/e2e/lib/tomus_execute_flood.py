# SPDX-License-Identifier: GPL-2.0-or-later
"""Swamps a DDE server with well-formed execute requests.

usage: tomus_execute_flood.py TARGET_PID BIG_COUNT SMALL_COUNT [PACE]

Owns a DDE name of its own, initiates one conversation with
org.quillday.Dde.P<TARGET_PID> ("TOMUS", "Verses"), then posts without
waiting: BIG_COUNT requests of 64 KiB (the largest the bus takes), SMALL_COUNT
small good ones, and a last good one, [GoTo("Revelation 22:21")]. With PACE,
every PACE-th request is followed by an Initiate that waits for its answer,
so that the bus never holds more than PACE requests for the server (a bus
drops what it cannot hold). Prints how long the sending took.
"""
import os
import sys
import time

import dbus
import dbus.lowlevel

PATH = "/org/quillday/Dde"
INTERFACE = "org.quillday.Dde1"
BOOKS = ["Genesis 1", "Exodus 2", "Psalms 23", "John 3:16", "Romans 8:28"]


def main():
    target = "org.quillday.Dde.P" + sys.argv[1]
    big_count, small_count = int(sys.argv[2]), int(sys.argv[3])
    pace = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    bus = dbus.SessionBus()
    me = "org.quillday.Dde.P%d" % os.getpid()
    bus.request_name(me)
    acks = bus.get_object(target, PATH, introspect=False).Initiate(
        "TOMUS", "Verses", me, dbus.UInt32(7), dbus_interface=INTERFACE)
    server = int(acks[0][0])

    def post(data):
        message = dbus.lowlevel.MethodCallMessage(target, PATH, INTERFACE, "Post")
        message.append(dbus.UInt32(server), me, dbus.UInt32(7), dbus.UInt32(0xA7), True, dbus.UInt16(0),
                       dbus.UInt16(1), "Verses", dbus.ByteArray(data), signature="usuubqqsay")
        message.set_no_reply(True)
        bus.send_message(message)

    big = b'[GoTo("' + b"G" * (65536 - 11) + b'")]\0'
    assert len(big) == 65536
    begin = time.monotonic()
    for n in range(big_count):
        post(big)
        if pace and n % pace == pace - 1:
            bus.get_object(target, PATH, introspect=False).Initiate(
                "TOMUS", "Verses", me, dbus.UInt32(7), dbus_interface=INTERFACE)
    for n in range(small_count):
        post(b'[GoTo("%s")]\0' % BOOKS[n % len(BOOKS)].encode())
    post(b'[GoTo("Revelation 22:21")]\0')
    bus.flush()
    print("sent %d requests of 64 KiB and %d small ones in %.1f s" % (big_count, small_count + 1,
                                                                      time.monotonic() - begin))


if __name__ == "__main__":
    main()
