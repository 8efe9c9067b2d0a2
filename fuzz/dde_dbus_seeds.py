#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes seed inputs of dde_dbus_fuzz into the folder given: well-formed
Initiate and Post calls as Quillday and Tomus make them, and calls just
over each bound, in the input format described in fuzz/dde_dbus_fuzz.cpp."""
import os
import struct
import sys


def string(text):
    data = text.encode("utf-8")
    return bytes([0]) + struct.pack("<H", len(data)) + data


def uint(value):
    return bytes([1]) + struct.pack("<I", value)


def ushort(value):
    return bytes([2]) + struct.pack("<H", value)


def boolean(value):
    return bytes([3, 1 if value else 0])


def data(chunk, repeat=1):
    return bytes([4]) + struct.pack("<H", len(chunk)) + chunk + bytes([repeat])


def call(post, args, signature=None):
    head = bytes([(1 if post else 0) | (2 if signature is None else 0)])
    if signature is not None:
        raw = signature.encode()
        head += bytes([len(raw)]) + raw
    return head + bytes([len(args)]) + b"".join(args)


def post(msg=0xA7, item="Verses", payload=b'[GoTo("Genesis 1")]\0', repeat=1, has_struct=True, frm=1):
    return call(True, [uint(7), string("org.quillday.Dde.P4711"), uint(frm), uint(msg), boolean(has_struct),
                       ushort(0), ushort(1), string(item), data(payload, repeat)])


SEEDS = {
    "initiate": call(False, [string("TOMUS"), string("Verses"), string("org.quillday.Dde.P4711"), uint(3)]),
    "initiate-any": call(False, [string(""), string(""), string("org.quillday.Dde.P1"), uint(1)]),
    "initiate-long-app": call(False, [string("N" * 256), string(""), string("org.quillday.Dde.P1"), uint(1)]),
    "initiate-wide-app": call(False, [string("\u00e9" * 128), string(""), string("org.quillday.Dde.P1"), uint(1)]),
    "initiate-no-window": call(False, [string("TOMUS"), string("Verses"), string("org.quillday.Dde.P1"), uint(0)]),
    "initiate-wrong-types": call(False, [uint(1), uint(2), uint(3), uint(4)], signature="uuuu"),
    "execute": post(),
    "terminate": post(msg=0xA8, item="", payload=b"", has_struct=False),
    "ack": post(msg=0xA2, payload=b""),
    "last": post(msg=0xAF),
    "initiateack": post(msg=0xA9),
    "outside": post(msg=0x20),
    "data-at-bound": post(payload=b"D" * 1024, repeat=64),
    "data-over-bound": post(payload=b"D" * 1025, repeat=64),
    "item-over-bound": post(item="I" * 256),
    "from-zero": post(frm=0),
    "post-as-initiate": call(False, [string("x")], signature="usuubqqsay"),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, seed in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as out:
            out.write(seed)


if __name__ == "__main__":
    main()
