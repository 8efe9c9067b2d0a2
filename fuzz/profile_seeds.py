#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few valid profile files into the folder given, as the seed corpus
of profile_fuzz. The writer here follows the documented file format on its
own, so the seeds do not depend on the layer's writer."""
import os
import struct
import sys


def profile(apps):
    """The image of apps, a list of (name, [(key, value bytes)]), in order."""
    out = bytearray(20)

    def name_fields(record, lengths_at, offset_at, name):
        data = name.encode("cp850") + b"\0"
        struct.pack_into("<HHI", out, record + lengths_at, len(data), len(data), len(out))
        out.extend(data)

    link = 4  # the header field that points at the first application
    for app_name, keys in apps:
        app = len(out)
        struct.pack_into("<I", out, link, app)
        out.extend(bytes(20))
        name_fields(app, 12, 16, app_name)
        key_link = app + 4
        for key_name, value in keys:
            key = len(out)
            struct.pack_into("<I", out, key_link, key)
            out.extend(bytes(24))
            name_fields(key, 8, 12, key_name)
            struct.pack_into("<HHI", out, key + 16, len(value), len(value), len(out))
            out.extend(value)
            key_link = key
        link = app
    struct.pack_into("<III", out, 0, 0xFFFFFFFF, struct.unpack_from("<I", out, 4)[0], len(out))
    return bytes(out)


def short(n):
    return struct.pack("<h", n)


def long(n):
    return struct.pack("<i", n)


SEEDS = {
    "empty": [],
    "settings": [("Quillday", [
        ("QuoteMethod", long(3)), ("JustifyText", short(1)), ("SaveFile", short(0)),
        ("UpdateDaily", short(1)), ("Topmost", short(0)), ("BlankLines", short(1)),
        ("PlanOffset", short(120)), ("HideMenu", short(0)),
        ("x", long(-20)), ("y", long(40)), ("cx", long(640)), ("cy", long(480))])],
    "fonts": [("Quillday", [
        ("PSALMS.QDP_fontname", b"Times New Roman\0"), ("PSALMS.QDP_fontsize", short(18)),
        ("PROVERBS.QDP_fontname", b"WarpSans\0"), ("PROVERBS.QDP_fontsize", short(12))])],
    "two applications": [
        ("Quillday", [("IncrementNum", short(365))]),
        ("Other", [("text", "Caf\u00e9".encode("cp850") + b"\0"), ("long", bytes(range(256)) * 2)])],
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, apps in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name.replace(" ", "-") + ".ini"), "wb") as f:
            f.write(profile(apps))


if __name__ == "__main__":
    main()
