#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Makes the two sample reference modules and their pictures.

BOOKS.DLL    the books of the Bible by section (books.png)
YEARPLAN.DLL the sample plan YEARPLAN.QDP month by month (yearplan.png)

The plan chart is drawn from the same plan data the package is generated
from (generator/make_samples.py), so the two always agree; it needs the King
James text the generator reads (Debian's bible-kjv and bible-kjv-text).

The pictures are drawn by ImageMagick's convert with the DejaVu fonts, 650 x
650 pixels (the References viewer shows them at 325 x 325), without time
stamps, so the same tools make the same bytes. The modules are built with
resmod.

Usage: samples/make_references.py [RESMOD]   (default: build/tools/resmod/resmod)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "generator"))
import make_samples  # noqa: E402  (the plan data and the King James text)

SIZE = 650
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Sections in canonical order: name, colour, then (book, short name, chapters).
SECTIONS = [
    ("Law", "#1f5fa8", [("Genesis", "Gen", 50), ("Exodus", "Exod", 40), ("Leviticus", "Lev", 27),
                        ("Numbers", "Num", 36), ("Deuteronomy", "Deut", 34)]),
    ("History", "#2e7d32", [("Joshua", "Josh", 24), ("Judges", "Judg", 21), ("Ruth", "Ruth", 4),
                            ("1 Samuel", "1 Sam", 31), ("2 Samuel", "2 Sam", 24), ("1 Kings", "1 Kgs", 22),
                            ("2 Kings", "2 Kgs", 25), ("1 Chronicles", "1 Chr", 29), ("2 Chronicles", "2 Chr", 36),
                            ("Ezra", "Ezra", 10), ("Nehemiah", "Neh", 13), ("Esther", "Esth", 10)]),
    ("Poetry and Wisdom", "#b8860b", [("Job", "Job", 42), ("Psalms", "Ps", 150), ("Proverbs", "Prov", 31),
                                      ("Ecclesiastes", "Eccl", 12), ("Song of Solomon", "Song", 8)]),
    ("Major Prophets", "#b03a2e", [("Isaiah", "Isa", 66), ("Jeremiah", "Jer", 52), ("Lamentations", "Lam", 5),
                                   ("Ezekiel", "Ezek", 48), ("Daniel", "Dan", 12)]),
    ("Minor Prophets", "#d35400", [("Hosea", "Hos", 14), ("Joel", "Joel", 3), ("Amos", "Amos", 9),
                                   ("Obadiah", "Obad", 1), ("Jonah", "Jonah", 4), ("Micah", "Mic", 7),
                                   ("Nahum", "Nah", 3), ("Habakkuk", "Hab", 3), ("Zephaniah", "Zeph", 3),
                                   ("Haggai", "Hag", 2), ("Zechariah", "Zech", 14), ("Malachi", "Mal", 4)]),
    ("Gospels", "#6a3d9a", [("Matthew", "Matt", 28), ("Mark", "Mark", 16), ("Luke", "Luke", 24),
                            ("John", "John", 21)]),
    ("Acts", "#00838f", [("Acts", "Acts", 28)]),
    ("Paul's Letters", "#c2185b", [("Romans", "Rom", 16), ("1 Corinthians", "1 Cor", 16),
                                   ("2 Corinthians", "2 Cor", 13), ("Galatians", "Gal", 6), ("Ephesians", "Eph", 6),
                                   ("Philippians", "Phil", 4), ("Colossians", "Col", 4),
                                   ("1 Thessalonians", "1 Thess", 5), ("2 Thessalonians", "2 Thess", 3),
                                   ("1 Timothy", "1 Tim", 6), ("2 Timothy", "2 Tim", 4), ("Titus", "Titus", 3),
                                   ("Philemon", "Phlm", 1)]),
    ("General Letters", "#546e7a", [("Hebrews", "Heb", 13), ("James", "Jas", 5), ("1 Peter", "1 Pet", 5),
                                    ("2 Peter", "2 Pet", 3), ("1 John", "1 John", 5), ("2 John", "2 John", 1),
                                    ("3 John", "3 John", 1), ("Jude", "Jude", 1)]),
    ("Prophecy", "#4e342e", [("Revelation", "Rev", 22)]),
]
OLD_TESTAMENT_SECTIONS = 5
MONTHS = [("Jan", 31), ("Feb", 28), ("Mar", 31), ("Apr", 30), ("May", 31), ("Jun", 30),
          ("Jul", 31), ("Aug", 31), ("Sep", 30), ("Oct", 31), ("Nov", 30), ("Dec", 31)]


class Canvas:
    """Collects convert's drawing arguments for one picture."""

    def __init__(self):
        self.args = ["-size", f"{SIZE}x{SIZE}", "xc:white"]

    def box(self, left, top, width, height, colour):
        self.args += ["-fill", colour, "-draw", f"rectangle {left},{top} {left + width - 1},{top + height - 1}"]

    def text(self, x, y, words, size, colour="#202020", font=FONT, centred=False):
        """Text with its centre (centred) or its left end at x, its middle at y."""
        gravity = "center" if centred else "west"
        dx = x - SIZE // 2 if centred else x
        self.args += ["-gravity", gravity, "-font", font, "-pointsize", str(size), "-fill", colour,
                      "-annotate", f"{dx:+d}{y - SIZE // 2:+d}", words]

    def save(self, path):
        subprocess.run(["convert", *self.args, "-strip", "+set", "date:create", "+set", "date:modify",
                        "-define", "png:exclude-chunks=date,time", f"PNG24:{path}"], check=True)


def books_chart(path):
    canvas = Canvas()
    canvas.text(SIZE // 2, 28, "The Books of the Bible", 28, font=BOLD, centred=True)
    columns, tile_w, tile_h, gap, left = 7, 88, 36, 4, 9
    top = 58
    for testament, sections in (("Old Testament", SECTIONS[:OLD_TESTAMENT_SECTIONS]),
                                ("New Testament", SECTIONS[OLD_TESTAMENT_SECTIONS:])):
        canvas.text(left, top + 11, testament, 18, font=BOLD)
        top += 26
        tiles = [(short, colour) for _, colour, books in sections for _, short, _ in books]
        for i, (short, colour) in enumerate(tiles):
            x = left + (i % columns) * (tile_w + gap)
            y = top + (i // columns) * (tile_h + gap)
            canvas.box(x, y, tile_w, tile_h, colour)
            canvas.text(x + tile_w // 2, y + tile_h // 2, short, 17, colour="white", font=BOLD, centred=True)
        top += (len(tiles) + columns - 1) // columns * (tile_h + gap) + 8
    for i, (name, colour, books) in enumerate(SECTIONS):
        x = left + (i // 5) * 320
        y = top + 4 + (i % 5) * 25
        canvas.box(x, y, 18, 18, colour)
        canvas.text(x + 26, y + 9, f"{name} ({len(books)})", 16)
    canvas.save(path)


def chapters():
    """Every chapter in order, as (book, chapter, section colour)."""
    return [(book, n, colour) for _, colour, books in SECTIONS for book, _, count in books
            for n in range(1, count + 1)]


def book_colour(book):
    """The colour of the section a book (index in make_samples.BOOKS) belongs to."""
    name = make_samples.BOOKS[book]
    return next(colour for _, colour, books in SECTIONS if any(b == name for b, _, _ in books))


def month_plan(bible=None):
    """The sample plan month by month, as the Date method shows it with the
    start day on 1 January (plan day = day of the year, 1 March is always
    plan day 59): for each month its name and the first and last chapter
    read in the mornings and in the evenings, as (book, chapter) pairs."""
    _, days = make_samples.plan_package(bible or make_samples.Bible())
    rows, day = [], 0
    for name, length in MONTHS:
        month = days[day:day + length]
        day += length
        mornings = [chapter for text, _ in month for chapter in parse_runs(text.split(" / ")[0])]
        evenings = [chapter for text, _ in month for chapter in parse_runs(text.split(" / ")[1])]
        rows.append((name, (mornings[0], mornings[-1]), (evenings[0], evenings[-1])))
    return rows


def parse_runs(half):
    """The chapters of "Morning: Genesis 50, Exodus 1-2" as (book, chapter)
    pairs, the inverse of make_samples.reading."""
    chapters = []
    for run in half.split(": ", 1)[1].split(", "):
        name, numbers = run.rsplit(" ", 1)
        book = make_samples.BOOKS.index("Psalms" if name == "Psalm" else name)
        first, _, last = numbers.partition("-")
        chapters += [(book, n) for n in range(int(first), int(last or first) + 1)]
    return chapters


def chapter_text(chapter):
    book, number = chapter
    return make_samples.chapter_name(book, number, number)


def plan_chart(path, rows):
    canvas = Canvas()
    canvas.text(SIZE // 2, 28, "Through the Bible in a Year", 28, font=BOLD, centred=True)
    canvas.text(SIZE // 2, 60, "Old Testament mornings, New Testament and Psalms evenings",
                16, colour="#505050", centred=True)
    top, row_h, text_left = 84, 47, 92
    for i, (month, mornings, evenings) in enumerate(rows):
        y = top + i * row_h
        if i % 2 == 0:
            canvas.box(0, y, SIZE, row_h, "#f2f2f2")
        canvas.text(12, y + row_h // 2, month, 19, font=BOLD)
        for line, (label, (first, last)) in enumerate((("Morning", mornings), ("Evening", evenings))):
            middle = y + 13 + line * 21
            canvas.box(text_left - 16, middle - 5, 10, 10, book_colour(first[0]))
            canvas.text(text_left, middle, f"{label}: {chapter_text(first)} \u2013 {chapter_text(last)}", 16)
    canvas.save(path)


# module file, its title, its picture
MODULES = [("BOOKS.DLL", "Books of the Bible by section", "books.png"),
           ("YEARPLAN.DLL", "Reading the Bible in one year", "yearplan.png")]


def build_modules(resmod, pictures, out):
    """Builds the modules into folder `out` from the pictures in `pictures`."""
    for module, title, picture in MODULES:
        subprocess.run([resmod, "build", "--title", title, "--picture", os.path.join(pictures, picture),
                        "-o", os.path.join(out, module)], check=True)


def main():
    resmod = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "tools", "resmod", "resmod")
    total = len(chapters())
    assert total == 1189, total
    assert sum(len(books) for _, _, books in SECTIONS) == 66
    books_chart(os.path.join(HERE, "books.png"))
    plan_chart(os.path.join(HERE, "yearplan.png"), month_plan())
    build_modules(resmod, HERE, HERE)


if __name__ == "__main__":
    main()
