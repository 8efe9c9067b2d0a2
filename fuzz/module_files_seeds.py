#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few small modules into the folder given, as the seed corpus of
module_files_fuzz: a first byte choosing the driver and block type, the
first Old Testament entry to check and how many, then the module's files,
each a 16-bit length (big-endian) and its bytes, laid out as SWORD keeps
them (tools/scripture/module_data.cpp)."""
import os
import struct
import sys
import zlib

VERSES = [b"", b"", b"", b"", b"In the beginning God created the heaven and the earth.",
          b"And the earth was without form, and void.", b"", b"And God said, Let there be light."]


def files(*contents):
    return b"".join(struct.pack(">H", len(data)) + data for data in contents)


def raw_text(size_format):
    text, index = bytearray(), bytearray()
    for verse in VERSES:
        index += struct.pack(size_format, len(text) if verse else 0, len(verse))
        text += verse
    return files(bytes(index), bytes(text))


def z_text(size_format, blocks):
    packed, block_index, verse_index = bytearray(), bytearray(), bytearray()
    per_block = -(-len(VERSES) // blocks)
    for number in range(blocks):
        chunk = VERSES[number * per_block:(number + 1) * per_block]
        unpacked = b"".join(chunk)
        data = zlib.compress(unpacked)
        block_index += struct.pack("<III", len(packed), len(data), len(unpacked))
        packed += data
        at = 0
        for verse in chunk:
            verse_index += struct.pack(size_format, number, at, len(verse))
            at += len(verse)
    return files(bytes(block_index), bytes(verse_index), bytes(packed))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    # First byte: driver (0 RawText, 1 RawText4, 2 zText, 3 zText4) | block type << 2 (0 BOOK).
    seeds = {
        "raw": bytes([0, 0, len(VERSES)]) + raw_text("<IH"),
        "raw4": bytes([1, 2, 5]) + raw_text("<II"),
        "ztext-one-block": bytes([2, 0, len(VERSES)]) + z_text("<IIH", 1),
        "ztext4-verse-blocks": bytes([3 | 2 << 2, 0, len(VERSES)]) + z_text("<III", len(VERSES)),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, f"seed-{name}"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
