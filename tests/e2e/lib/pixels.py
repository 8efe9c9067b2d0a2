# SPDX-License-Identifier: GPL-2.0-or-later
"""Pixels of screenshots for end-to-end tests, read through ImageMagick's
convert as raw RGB (no imaging library needed), and the colour arithmetic
the tests check against: relative luminance and contrast ratio as the web's
accessibility guidelines define them (7:1 is their enhanced level)."""
import subprocess
from collections import Counter


class Picture:
    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
        self.width, self.height = map(int, size.stdout.split()[:2])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def colours(self, box):
        """Counts the colours of the box (left, top, right, bottom), edges included."""
        left, top, right, bottom = box
        return Counter(self.pixel(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1))


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def page_box(picture):
    """The page of a main window's picture: the rows below the menu bar whose
    left edge has the colour of the window's bottom-left pixel (the page's
    left margin), across to where that colour stops on the page's first row
    (the scroll bar)."""
    page = picture.pixel(1, picture.height - 2)
    top = next(y for y in range(picture.height) if all(picture.pixel(x, y) == page for x in range(1, 4)))
    right = next((x for x in range(1, picture.width) if picture.pixel(x, top) != page), picture.width) - 1
    return page, (0, top, right, picture.height - 1)


def difference_box(a, b, box):
    """The smallest box holding every pixel of box that differs between two
    pictures of the same size, or None."""
    left, top, right, bottom = box
    found = None
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if a.pixel(x, y) != b.pixel(x, y):
                found = (x, y, x, y) if not found else (min(found[0], x), min(found[1], y),
                                                        max(found[2], x), max(found[3], y))
    return found
