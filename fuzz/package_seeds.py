#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few small valid package files into the folder given, as the seed
corpus of package_fuzz: one title and seven, a reading plan, the dash, quiz,
tilde and no marker, references split over two records, control bytes, a
plan with the passages set out by layout codes. The layout follows
docs/package-format.md on its own."""
import os
import struct
import sys


def package(titles, marker, slot_records, description, fmt=0, layout=0):
    """The bytes of a package; slot_records(k) gives slot k's records."""
    out = bytearray([fmt, layout, 0, len(titles)])
    for title in titles:
        out += bytes([len(title)]) + title.ljust(40, b"\0")
    out += bytes([marker])
    table = len(out)
    out += bytes(4 * 370)
    for slot in range(366):
        struct.pack_into("<I", out, table + 4 * slot, len(out))
        for record in slot_records(slot) or [b""]:
            out += bytes([len(record)]) + record
    struct.pack_into("<I", out, table + 4 * 366, len(out))
    out += bytes([len(description)]) + description
    return bytes(out)


def every_tenth(text):
    return lambda k: text(k) if k % 10 == 0 else []


SEEDS = {
    "verse": package([b"Verse of the Day"], ord("~"), every_tenth(lambda k: [b"Be still ~Ps 46:%d" % k]),
                     b"One verse a day."),
    "week": package([b"Day %d" % i for i in range(7)], ord("-"),
                    every_tenth(lambda k: [b"Blessed are the poor -Mat", b"t 5:%d" % k]), b"Seven titles.", 12),
    "plan": package([b"Through the Bible in a Year"], ord("~"), every_tenth(lambda k: [b"Gen %d ~Gen %d" % (k, k)]),
                    b"A plan.", 22),
    "quiz": package([b"Quiz"], ord("\\"), every_tenth(lambda k: [b"Who built the ark?\r\n\\Noah"]), b"Answers.", 32),
    "passages": package([b"Through the Bible in a Year"], ord("~"),
                        lambda k: [b"Ruth %d" % k,
                                   b" \x1dRuth 1\x1e \x1f1 Now it came to pass \x1e\x1f2 And the name"
                                   b" \x1dRuth 2\x1e \x1f1 And Naomi\x1d\x1e\x1f\x1f ~(day %d \x1e of 365)" % k],
                        b"A plan with its passages.", 0, layout=1),
    "plain": package([b"Plain"], 0, every_tenth(lambda k: [b"No reference\there", b"", b"more"]), b"No marker."),
}

if __name__ == "__main__":
    folder = sys.argv[1]
    for name, data in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as out:
            out.write(data)
