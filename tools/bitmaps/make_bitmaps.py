#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the program's bitmaps into src/resources/bitmaps/, one file per id.

  1.bmp, 3.bmp   40 x 40, 16 colours: the pictures of the product information
                 dialog (1, the open book with a quill, is the window's icon too)
  99.bmp         325 x 325, 16 colours: the References viewer before a
                 reference is viewed
  N@2x.png       1, 3 and 99 drawn again at twice the size, in the same 16
                 colours, for screens that scale by 2 (the program shows them
                 at the same size there, with the finer pixels)
  N+1000.png     the up, down and disabled faces of the "BorBtn" buttons
  N+3000.png     N = 9 Save, 11 On / Off, 13 View, 159 Assign; 999 is a spare
  N+5000.png     face without caption (1999, 3999 only)

The 16-colour pictures use the standard 16-colour palette and are written as
4-bit BMP files. The faces are drawn at 140 x 80 pixels, the shape of a 43 x
20 button at the usual dialog fonts, large enough to stay sharp on a
high-resolution screen. Each face carries its caption as the PNG text
"Title", which names the button for screen readers.

Everything is drawn by ImageMagick's convert with the DejaVu fonts, without
time stamps, so the same tools make the same bytes.

Usage: tools/bitmaps/make_bitmaps.py [OUTPUT_DIR]
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "resources", "bitmaps")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"

# The standard 16-colour palette.
PALETTE = ["#000000", "#000080", "#008000", "#008080", "#800000", "#800080", "#808000", "#c0c0c0",
           "#808080", "#0000ff", "#00ff00", "#00ffff", "#ff0000", "#ff00ff", "#ffff00", "#ffffff"]
BLACK, NAVY, GREEN, TEAL, MAROON, PURPLE, OLIVE, SILVER = PALETTE[:8]
GREY, BLUE, LIME, AQUA, RED, FUCHSIA, YELLOW, WHITE = PALETTE[8:]

NO_TIMES = ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set", "date:modify"]


def run(args):
    subprocess.run(["convert", *args], check=True)


class Picture:
    """Collects convert's drawing arguments for one picture. Coordinates are
    those of the picture at its own size; a scale of 2 draws it at twice the
    size, every shape and text scaled."""

    def __init__(self, width, height, background, scale=1):
        self.scale = scale
        self.args = ["-size", f"{width * scale}x{height * scale}", f"xc:{background}"]

    def draw(self, colour, primitive, stroke="none", width=1):
        self.args += ["-fill", colour, "-stroke", stroke, "-strokewidth", str(width), "-draw",
                      f"scale {self.scale},{self.scale} {primitive}"]

    def text(self, x, y, words, size, colour=BLACK, font=FONT, gravity="NorthWest"):
        s = self.scale
        self.args += ["-gravity", gravity, "-font", font, "-pointsize", str(size * s), "-fill", colour,
                      "-stroke", "none", "-annotate", f"+{x * s}+{y * s}", words, "-gravity", "NorthWest"]

    def save_16_colours(self, path, palette_file):
        run([*self.args, "-dither", "None", "-remap", palette_file, "-type", "Palette", "-compress", "None",
             f"BMP3:{path}"])

    def save_16_colours_png(self, path, palette_file):
        run([*self.args, "-dither", "None", "-remap", palette_file, "-strip", *NO_TIMES, f"PNG8:{path}"])

    def save_png(self, path, title=None):
        run([*self.args, "-strip", *NO_TIMES, f"PNG24:{path}"])
        if title:
            add_png_text(path, "Title", title)


def add_png_text(path, key, value):
    """Adds a tEXt chunk before the PNG's end (convert's -strip drops them)."""
    with open(path, "rb") as f:
        data = f.read()
    body = b"tEXt" + key.encode("latin-1") + b"\0" + value.encode("latin-1")
    chunk = struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    end = data.rindex(b"IEND") - 4
    with open(path, "wb") as f:
        f.write(data[:end] + chunk + data[end:])


def text_width(words, size, font):
    out = subprocess.run(["convert", "-font", font, "-pointsize", str(size), f"label:{words}", "-format", "%w",
                          "info:"], check=True, capture_output=True, text=True)
    return int(out.stdout)


# ---- The 16-colour pictures ------------------------------------------------------------

def book(p, left, top, width, height, line_gap):
    """An open book: two white pages with ruled lines on a navy cover."""
    middle = left + width // 2
    p.draw(NAVY, f"rectangle {left - 2},{top + 2} {left + width + 2},{top + height + 3}")
    p.draw(WHITE, f"polygon {left},{top + 2} {middle},{top + 5} {middle},{top + height} {left},{top + height - 3}",
           stroke=BLACK)
    p.draw(WHITE, f"polygon {middle},{top + 5} {left + width},{top + 2} {left + width},{top + height - 3} "
                  f"{middle},{top + height}", stroke=BLACK)
    for y in range(top + 5 + line_gap, top + height - 4, line_gap):
        p.draw("none", f"line {left + 3},{y - 2} {middle - 3},{y + 1}", stroke=GREY)
        p.draw("none", f"line {middle + 3},{y + 1} {left + width - 3},{y - 2}", stroke=GREY)


def emblem(palette, scale=1):
    p = Picture(40, 40, SILVER, scale)
    book(p, 4, 16, 32, 20, 4)
    # A quill leaning on the right page.
    p.draw(MAROON, "polygon 33,2 37,4 27,22 24,25 25,20", stroke=BLACK)
    p.draw(BLACK, "line 26,21 22,29", stroke=BLACK, width=2)
    return p


def calendar_leaf(palette, scale=1):
    p = Picture(40, 40, SILVER, scale)
    p.draw(WHITE, "rectangle 5,6 34,36", stroke=BLACK)
    p.draw(RED, "rectangle 5,6 34,14", stroke=BLACK)
    for x in (11, 28):
        p.draw(GREY, f"rectangle {x},3 {x + 1},9", stroke=BLACK)
    p.text(0, 15, "1", 17, NAVY, BOLD, gravity="North")
    return p


def no_reference(palette, scale=1):
    p = Picture(325, 325, WHITE, scale)
    p.draw("none", "rectangle 6,6 318,318", stroke=NAVY, width=4)
    p.text(0, 26, "References", 26, NAVY, BOLD, gravity="North")
    book(p, 82, 92, 160, 100, 12)
    p.draw(MAROON, "polygon 238,62 250,68 210,140 200,150 203,134", stroke=BLACK)
    p.draw(BLACK, "line 204,140 192,162", stroke=BLACK, width=3)
    p.text(0, 226, "Choose a reference in the list", 15, BLACK, FONT, gravity="North")
    p.text(0, 250, "and press View to see it here.", 15, BLACK, FONT, gravity="North")
    return p


# ---- Button faces -------------------------------------------------------------------------
# A 43 x 20 button is about 1.75 times as wide as high at the usual dialog
# fonts; the faces have that shape, so that they are not squeezed.
FACE_W, FACE_H = 140, 80
FACE = "#d8d8d0"
LIGHT, SHADOW, DARK = "#ffffff", "#8c8c84", "#404040"
CAPTION_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
CAPTION_SIZE = 23
SYMBOL_X, SYMBOL_Y = 9, 28  # the symbol's 24 x 24 box
CAPTION_X, CAPTION_Y = 37, 23


def bevel(p, pressed):
    top_left, bottom_right = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    p.draw("none", f"rectangle 0,0 {FACE_W - 1},{FACE_H - 1}", stroke=DARK, width=2)
    for inset in (2, 3, 4):
        right, bottom = FACE_W - 1 - inset, FACE_H - 1 - inset
        p.draw("none", f"polyline {inset},{bottom} {inset},{inset} {right},{inset}", stroke=top_left)
        p.draw("none", f"polyline {right},{inset} {right},{bottom} {inset},{bottom}", stroke=bottom_right)


def symbol_save(p, x, y, ink):
    p.draw(ink["navy"], f"roundrectangle {x},{y} {x + 23},{y + 23} 2,2")
    p.draw(ink["white"], f"rectangle {x + 4},{y + 2} {x + 19},{y + 10}")
    p.draw(ink["grey"], f"rectangle {x + 6},{y + 15} {x + 17},{y + 23}")
    p.draw(ink["navy"], f"rectangle {x + 13},{y + 17} {x + 15},{y + 21}")


def symbol_switch(p, x, y, ink):
    p.draw(ink["green"], f"roundrectangle {x},{y + 5} {x + 23},{y + 18} 6,6", stroke=ink["dark"], width=2)
    p.draw(ink["white"], f"circle {x + 16},{y + 11} {x + 16},{y + 6}", stroke=ink["dark"], width=2)


def symbol_view(p, x, y, ink):
    p.draw(ink["white"], f"ellipse {x + 12},{y + 12} 12,7 0,360", stroke=ink["dark"], width=2)
    p.draw(ink["navy"], f"circle {x + 12},{y + 12} {x + 12},{y + 7}")
    p.draw(ink["white"], f"circle {x + 10},{y + 10} {x + 10},{y + 8}")


def symbol_assign(p, x, y, ink):
    p.text(x - 1, y - 4, "A", 24, ink["maroon"], SERIF)
    p.text(x + 13, y + 5, "a", 15, ink["navy"], SERIF)


INKS = {
    "normal": {"navy": NAVY, "white": WHITE, "grey": GREY, "green": GREEN, "maroon": MAROON, "dark": DARK,
               "caption": BLACK},
    "disabled": {"navy": SHADOW, "white": FACE, "grey": SHADOW, "green": SHADOW, "maroon": SHADOW,
                 "dark": SHADOW, "caption": SHADOW},
}


def caption(p, x, y, words, mnemonic, colour):
    """The caption with its mnemonic letter (index into words, or None) underlined."""
    p.text(x, y, words, CAPTION_SIZE, colour, CAPTION_FONT)
    if mnemonic is None:
        return
    letter = text_width(words[mnemonic], CAPTION_SIZE, CAPTION_FONT)
    start = x + text_width(words[:mnemonic + 1], CAPTION_SIZE, CAPTION_FONT) - letter
    base = y + CAPTION_SIZE + 5
    p.draw("none", f"line {start},{base} {start + letter},{base}", stroke=colour, width=2)


def face(symbol, words, mnemonic, state):
    p = Picture(FACE_W, FACE_H, FACE)
    bevel(p, state == "down")
    if not symbol:
        return p  # the spare face: the bevel alone
    shift = 2 if state == "down" else 0
    ink = INKS["disabled" if state == "disabled" else "normal"]
    symbol(p, SYMBOL_X + shift, SYMBOL_Y + shift, ink)
    if state == "disabled":
        caption(p, CAPTION_X + 1, CAPTION_Y + 1, words, mnemonic, LIGHT)
    caption(p, CAPTION_X + shift, CAPTION_Y + shift, words, mnemonic, ink["caption"])
    return p


# Button id, symbol, caption, index of the mnemonic letter in the caption.
BUTTONS = [
    (9, symbol_save, "Save", 0),
    (11, symbol_switch, "On / Off", 3),
    (13, symbol_view, "View", None),
    (159, symbol_assign, "Assign", 0),
]
SPARE_BUTTON = 999


def make_palette(folder):
    path = os.path.join(folder, "palette.gif")
    run([*[f"xc:{colour}" for colour in PALETTE], "+append", path])
    return path


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else OUT)
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        palette = make_palette(scratch)
        for bitmap_id, drawing in ((1, emblem), (3, calendar_leaf), (99, no_reference)):
            drawing(palette).save_16_colours(os.path.join(out, f"{bitmap_id}.bmp"), palette)
            drawing(palette, 2).save_16_colours_png(os.path.join(out, f"{bitmap_id}@2x.png"), palette)
    for button, symbol, words, mnemonic in BUTTONS:
        for offset, state in ((1000, "up"), (3000, "down"), (5000, "disabled")):
            face(symbol, words, mnemonic, state).save_png(os.path.join(out, f"{button + offset}.png"), words)
    for offset, state in ((1000, "up"), (3000, "down")):
        face(None, "", None, state).save_png(os.path.join(out, f"{SPARE_BUTTON + offset}.png"))


if __name__ == "__main__":
    main()
