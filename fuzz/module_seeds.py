#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few small reference modules into the folder given, as the seed
corpus of module_fuzz: a title with a PNG picture, a BMP picture, a module
with only a title or only a picture, an unknown resource type, an empty
module, and pictures of other sizes and colour types. The container layout
follows docs/resource-module.md on its own; the pictures are made here."""
import os
import struct
import sys
import zlib

MAGIC = b"\x89QRM\r\n\x1a\n"
STRING, BITMAP = 1, 2


def container(resources):
    """The image of resources, a list of (type, id, bytes), in order."""
    table_end = 16 + 16 * len(resources)
    total = table_end + sum(len(data) for _, _, data in resources)
    out = bytearray(MAGIC + struct.pack("<HHI", 1, len(resources), total))
    offset = table_end
    for kind, ident, data in resources:
        out += struct.pack("<HHIII", kind, ident, offset, len(data), 0)
        offset += len(data)
    for _, _, data in resources:
        out += data
    return bytes(out)


def png(width, height, colour_type=2, bit_depth=8, interlace=0):
    """A PNG of a colour gradient; colour type 0 grey, 2 RGB, 3 palette, 6 RGBA."""
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour_type]
    rows = b""
    for y in range(height):
        rows += b"\0" + bytes((x * 37 + y * 11 + c * 5) % 256 for x in range(width) for c in range(channels))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    body = chunk(b"IHDR", header)
    if colour_type == 3:
        body += chunk(b"PLTE", bytes(range(0, 256, 1)) * 3)
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def bmp(width, height, bits=24):
    """An uncompressed bottom-up BMP; 24 bits a pixel, or 8 with a palette."""
    palette = b"".join(bytes((i, i, 255 - i, 0)) for i in range(256)) if bits == 8 else b""
    stride = (width * bits // 8 + 3) & ~3
    pixels = b""
    for y in range(height):
        row = bytes((x * 13 + y * 7) % 256 for x in range(width * bits // 8))
        pixels += row.ljust(stride, b"\0")
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


SEEDS = {
    "title-png": [(STRING, 1, b"Maps of the Holy Land"), (BITMAP, 1, png(8, 8))],
    "title-bmp": [(STRING, 1, b"Books of the Bible"), (BITMAP, 1, bmp(5, 3))],
    "palette-bmp": [(BITMAP, 1, bmp(4, 4, bits=8)), (STRING, 1, b"Palette")],
    "grey-png": [(STRING, 1, b"Grey"), (BITMAP, 1, png(3, 7, colour_type=0))],
    "palette-png": [(STRING, 1, b"Palette"), (BITMAP, 1, png(6, 2, colour_type=3))],
    "alpha-interlaced-png": [(STRING, 1, b"Alpha"), (BITMAP, 1, png(9, 9, colour_type=6, interlace=1))],
    "title-only": [(STRING, 1, "Genesis \u2013 caf\u00e9".encode("cp850", "replace"))],
    "picture-only": [(BITMAP, 1, png(2, 2))],
    "long-title": [(STRING, 1, b"x" * 100), (STRING, 2, b"second")],
    "unknown-type": [(7, 1, b"\0\1\2"), (STRING, 1, b"Title"), (BITMAP, 2, png(1, 1))],
    "empty": [],
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, resources in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name + ".dll"), "wb") as out:
            out.write(container(resources))


if __name__ == "__main__":
    main()
