# SPDX-License-Identifier: GPL-2.0-or-later
"""Fixtures for end-to-end tests: package files and profiles, byte by byte.

Packages: a format byte, 2 reserved bytes, the title count, 41-byte title
records, the reference marker, 370 little-endian offsets (the day table),
the slots' records (length byte + text) and the description record.

Profiles: the binary profile format of docs/profile-format.md (header,
application records, key records, names and values, little-endian).
"""
import struct

SLOTS = 366


def package_bytes(titles, marker, slot_text, description="", fmt=0):
    """slot_text(k) gives the text of slot k (code page 850 str, may be '')."""
    head = bytes([fmt, 0, 0, len(titles)])
    for title in titles:
        raw = title.encode("cp850")[:40]
        head += bytes([len(raw)]) + raw.ljust(40, b"\0")
    head += bytes([ord(marker) if marker else 0])
    first_slot = len(head) + 370 * 4
    body = b""
    offsets = []
    for k in range(SLOTS):
        offsets.append(first_slot + len(body))
        text = slot_text(k).encode("cp850")
        records = [text[i:i + 255] for i in range(0, len(text), 255)] or [b""]
        for record in records:
            body += bytes([len(record)]) + record
    offsets.append(first_slot + len(body))
    desc = description.encode("cp850")[:255]
    body += bytes([len(desc)]) + desc
    offsets += [0, 0, 0]
    return head + struct.pack("<370I", *offsets) + body


def write_package(path, titles, marker, slot_text, description=""):
    with open(path, "wb") as f:
        f.write(package_bytes(titles, marker, slot_text, description))


def write_settings(*keys, x=10, y=20, cx=500, cy=400):
    """QUILLDAY.INI with the Date quote method, a window of cx x cy at (x, y)
    and any further (key name, value bytes) pairs."""
    window = [("x", long(x)), ("y", long(y)), ("cx", long(cx)), ("cy", long(cy))]
    quillday = [("QuoteMethod", long(3))] + list(keys) + window
    with open("QUILLDAY.INI", "wb") as f:
        f.write(profile_bytes([("Quillday", quillday)]))

def profile_bytes(apps):
    """apps: list of (app name, list of (key name, value bytes))."""
    out = bytearray(20)
    app_starts = []
    for app, keys in apps:
        app_at = len(out)
        app_starts.append(app_at)
        name = app.encode() + b"\0"
        out += bytes(20) + name
        key_starts = []
        for key, value in keys:
            key_at = len(out)
            key_starts.append(key_at)
            kname = key.encode() + b"\0"
            out += bytes(24) + kname
            value_at = len(out)
            out += value
            struct.pack_into("<IIHHIHHI", out, key_at, 0, 0, len(kname), len(kname),
                             key_at + 24, len(value), len(value), value_at)
        for a, b in zip(key_starts, key_starts[1:]):
            struct.pack_into("<I", out, a, b)
        struct.pack_into("<IIIHHI", out, app_at, 0, key_starts[0] if key_starts else 0, 0,
                         len(name), len(name), app_at + 20)
    for a, b in zip(app_starts, app_starts[1:]):
        struct.pack_into("<I", out, a, b)
    struct.pack_into("<IIIII", out, 0, 0xFFFFFFFF, app_starts[0] if app_starts else 0, len(out), 0, 0)
    return bytes(out)


def read_profile(path):
    """Returns {app: {key: value bytes}} of a well-formed profile file."""
    data = open(path, "rb").read()
    result = {}
    app_at = struct.unpack_from("<I", data, 4)[0]
    while app_at:
        next_app, key_at, _, name_len, _, name_at = struct.unpack_from("<IIIHHI", data, app_at)
        app = data[name_at:name_at + name_len - 1].decode()
        keys = result.setdefault(app, {})
        while key_at:
            next_key, _, kname_len, _, kname_at, vlen, _, value_at = struct.unpack_from("<IIHHIHHI", data, key_at)
            keys[data[kname_at:kname_at + kname_len - 1].decode()] = data[value_at:value_at + vlen]
            key_at = next_key
        app_at = next_app
    return result


def short(value):
    return struct.pack("<h", value)


def long(value):
    return struct.pack("<i", value)
