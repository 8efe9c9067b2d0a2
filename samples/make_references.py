#!/usr/bin/env python3
"""Makes the two sample reference modules and their pictures.

BOOKS.DLL    the books of the Bible by section (books.png)
YEARPLAN.DLL a plan that reads the Bible through in a year (yearplan.png)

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


def month_ranges():
    """For each month, its name and the chapters read in it when each day
    reads an equal share of the 1,189 chapters."""
    all_chapters = chapters()
    days = sum(length for _, length in MONTHS)
    ranges, day = [], 0
    for name, length in MONTHS:
        first = day * len(all_chapters) // days
        day += length
        last = day * len(all_chapters) // days
        ranges.append((name, all_chapters[first:last]))
    return ranges


def plan_chart(path):
    canvas = Canvas()
    canvas.text(SIZE // 2, 28, "The Bible in a Year", 28, font=BOLD, centred=True)
    canvas.text(SIZE // 2, 60, "1,189 chapters: about 3\u00bc a day", 17, colour="#505050", centred=True)
    top, row_h, bar_left, bar_w = 86, 46, 78, 560
    for i, (month, read) in enumerate(month_ranges()):
        y = top + i * row_h
        if i % 2 == 0:
            canvas.box(0, y, SIZE, row_h, "#f2f2f2")
        canvas.text(12, y + row_h // 2, month, 19, font=BOLD)
        (first_book, first_n, _), (last_book, last_n, _) = read[0], read[-1]
        canvas.text(bar_left, y + 15, f"{first_book} {first_n} \u2013 {last_book} {last_n}", 18)
        x = bar_left
        for k, (_, _, colour) in enumerate(read):
            end = bar_left + (k + 1) * bar_w // len(read)
            if k + 1 == len(read) or read[k + 1][2] != colour:
                canvas.box(x, y + 30, end - x, 10, colour)
                x = end
    canvas.save(path)


def build_module(resmod, title, picture, module):
    subprocess.run([resmod, "build", "--title", title, "--picture", picture, "-o", module], check=True)


def main():
    resmod = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "tools", "resmod", "resmod")
    total = len(chapters())
    assert total == 1189, total
    assert sum(len(books) for _, _, books in SECTIONS) == 66
    books_chart(os.path.join(HERE, "books.png"))
    plan_chart(os.path.join(HERE, "yearplan.png"))
    build_module(resmod, "Books of the Bible by section", os.path.join(HERE, "books.png"),
                 os.path.join(HERE, "BOOKS.DLL"))
    build_module(resmod, "Reading the Bible in one year", os.path.join(HERE, "yearplan.png"),
                 os.path.join(HERE, "YEARPLAN.DLL"))


if __name__ == "__main__":
    main()
