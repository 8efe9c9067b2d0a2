#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the sample package sources, builds the sample packages and writes
the sample settings (QUILLDAY.INI).

Usage: make_samples.py QDP

QDP is the built package tool (for example build/tools/qdp/qdp). The text is
the King James Version as Debian's `bible` command prints it (packages
bible-kjv and bible-kjv-text). The sources go to samples/sources/, the
packages to samples/. The output depends only on that text and on this
directory, so running the generator again gives the same bytes.
"""

import pathlib
import re
import struct
import subprocess
import sys
import textwrap

SAMPLES = pathlib.Path(__file__).resolve().parent.parent
SOURCES = SAMPLES / "sources"
GENERATOR = SAMPLES / "generator"

# The 66 books in the order the `bible` command prints them.
BOOKS = [
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth",
    "1 Samuel", "2 Samuel", "1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra",
    "Nehemiah", "Esther", "Job", "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon",
    "Isaiah", "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
    "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah",
    "Malachi", "Matthew", "Mark", "Luke", "John", "Acts", "Romans", "1 Corinthians",
    "2 Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians", "1 Thessalonians",
    "2 Thessalonians", "1 Timothy", "2 Timothy", "Titus", "Philemon", "Hebrews", "James",
    "1 Peter", "2 Peter", "1 John", "2 John", "3 John", "Jude", "Revelation",
]
FIRST_NEW_TESTAMENT_BOOK = BOOKS.index("Matthew")
PSALMS = BOOKS.index("Psalms")
DAYS = 366
PLAN_DAYS = 365
MAX_DESCRIPTION = 255
WRAP = 76
HEADER = (
    "# Written by samples/generator/make_samples.py from the King James Version;\n"
    "# change the generator rather than this file. The format: docs/package-source.md.\n"
)


class Bible:
    """The whole text: verses by (book, chapter, verse), verse counts by chapter."""

    LINE = re.compile(r"^(\d?[A-Za-z]+)(\d+):(\d+) (.*)$")

    def __init__(self):
        printed = subprocess.run(["bible", "-f", "Gen1:1-Rev22:21"], check=True,
                                 capture_output=True, text=True).stdout
        self.verses = {}
        self.verse_counts = {}  # (book, chapter) -> verses
        abbreviations = []
        for line in printed.splitlines():
            match = self.LINE.match(line)
            if not match:
                continue
            abbreviation, chapter, verse, text = match.groups()
            if not abbreviations or abbreviations[-1] != abbreviation:
                abbreviations.append(abbreviation)
            key = (len(abbreviations) - 1, int(chapter))
            self.verses[key + (int(verse),)] = " ".join(text.split())
            self.verse_counts[key] = self.verse_counts.get(key, 0) + 1
        if len(abbreviations) != len(BOOKS):
            sys.exit(f"make_samples: the bible command printed {len(abbreviations)} books, not 66")

    def chapters(self, book):
        return sorted(chapter for (b, chapter) in self.verse_counts if b == book)

    def verse(self, reference):
        """The text of "Book chapter:verse" ("Psalm" for a psalm)."""
        name, place = reference.rsplit(" ", 1)
        book = BOOKS.index("Psalms" if name == "Psalm" else name)
        chapter, verse = (int(part) for part in place.split(":"))
        return self.verses[(book, chapter, verse)]


def escape(text):
    """A value as a source writes it: backslashes doubled, end spaces escaped."""
    text = text.replace("\\", "\\\\")
    if text.startswith(" "):
        text = "\\x20" + text[1:]
    if text.endswith(" "):
        text = text[:-1] + "\\x20"
    return text


def text_lines(text):
    """text lines, wrapped; the tool joins them again with single spaces."""
    lines = textwrap.wrap(text, WRAP, break_long_words=False, break_on_hyphens=False)
    if " ".join(lines) != text:
        sys.exit(f"make_samples: cannot wrap {text!r} without changing it")
    return [f"text {escape(line)}" for line in lines]


def write_source(name, header, days):
    """header: (directive, value) pairs; days: (text, reference or None) for day 1 on."""
    for directive, value in header:
        if directive == "description" and len(value.encode("cp850")) > MAX_DESCRIPTION:
            sys.exit(f"make_samples: the description of {name} is too long")
    lines = [HEADER] + [f"{directive} {value}" for directive, value in header]
    for number, (text, reference) in enumerate(days, start=1):
        lines += ["", f"day {number}"] + text_lines(text)
        if reference is not None:
            lines.append(f"ref {escape(reference)}")
    path = SOURCES / f"{name}.txt"
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return path


def daily_verses():
    lines = (GENERATOR / "verses.txt").read_text(encoding="utf-8").splitlines()
    references = [line for line in lines if line and not line.startswith("#")]
    if len(references) != DAYS or len(set(references)) != DAYS:
        sys.exit("make_samples: verses.txt must hold 366 different references")
    return references


def verse_package(bible, references):
    header = [
        ("format", "0"), ("marker", "-"), ("title", "Daily Verse (King James Version)"),
        ("description", "A well-known verse of the Bible for every day of the year, "
                        "366 in all, in the King James Version."),
    ]
    return header, [(bible.verse(reference), reference) for reference in references]


# Long words that make a poor question: they tell nothing of the verse.
NOT_ASKED = {
    "according", "against", "because", "before", "behold", "neither", "nevertheless",
    "notwithstanding", "therefore", "thereof", "through", "whatsoever", "wherefore",
    "whereby", "without", "whosoever",
}


def blanked(text):
    """The verse with its longest telling word blanked out, and that word."""
    words = [word.strip(".,;:?!()'") for word in text.split()]
    answer = max((word for word in words if word.isalpha() and word.lower() not in NOT_ASKED), key=len)
    blank = re.sub(rf"\b{answer}\b", "__________", text, count=1)
    return blank, answer


def quiz_package(bible, references):
    header = [
        ("format", "0"), ("marker", "\\"), ("title", "Daily Bible Quiz"),
        ("description", "Fill in the missing word of a well-known verse (King James "
                        "Version). Show the answers to see the word and where the verse stands."),
    ]
    days = []
    for day in range(DAYS):
        # A step through the verses coprime with 366, so the quiz verse is
        # never the daily verse of the same day.
        reference = references[(day * 97 + 183) % DAYS]
        question, answer = blanked(bible.verse(reference))
        days.append((f"Fill in the blank: {question}", f"{answer} ({reference})"))
    return header, days


PROVERB_TITLES = [
    "Proverbs of Solomon", "Wisdom for Today", "A Word to the Wise", "Words of the Wise",
    "The Way of Wisdom", "A Proverb for the Day", "Understanding",
]


def proverbs_package(bible):
    """One proverb a day from Proverbs 10:1 on, the proverbs of Solomon."""
    proverbs = sorted(key for key in bible.verses if key[0] == BOOKS.index("Proverbs") and key[1] >= 10)
    header = [("format", "0"), ("marker", "~")] + [("title", title) for title in PROVERB_TITLES]
    last = proverbs[DAYS - 1]
    header.append(("description", "A proverb of Solomon for every day, Proverbs 10:1 to "
                                  f"{last[1]}:{last[2]} in the King James Version, under seven "
                                  "titles that take turns."))
    days = [(bible.verses[key], f"Proverbs {key[1]}:{key[2]}") for key in proverbs[:DAYS]]
    return header, days


def psalms_package(bible):
    """Verse 1, 2 and 3 of the psalms in turn; a package without marker."""
    header = [
        ("format", "0"), ("marker", "none"), ("title", "A Psalm for Today"),
        ("description", "A verse from the Psalms for every day, King James Version. "
                        "It comes disabled: enable it in the package settings."),
    ]
    days = []
    for day in range(DAYS):
        psalm, verse = day % 150 + 1, day // 150 + 1
        days.append((f"{bible.verses[(PSALMS, psalm, verse)]} (Psalm {psalm}:{verse})", None))
    return header, days


def split_by_verses(chapters, weights, parts):
    """Cuts the chapters into `parts` runs of one or more chapters each, with
    about the same number of verses in every run: run n ends at the chapter
    boundary nearest to n / parts of all verses."""
    before = [0]  # verses before chapter i
    for weight in weights:
        before.append(before[-1] + weight)
    cuts = [0]
    for part in range(1, parts):
        candidates = range(cuts[-1] + 1, len(chapters) - (parts - part) + 1)
        cuts.append(min(candidates, key=lambda i: abs(parts * before[i] - part * before[-1])))
    cuts.append(len(chapters))
    return [chapters[cuts[i]:cuts[i + 1]] for i in range(parts)]


def chapter_name(book, first, last):
    name = "Psalm" if book == PSALMS and first == last else BOOKS[book]
    return f"{name} {first}" if first == last else f"{name} {first}-{last}"


def reading(run):
    """"Genesis 50, Exodus 1-2" for a run of (book, chapter): each book's
    chapters as a range, starting with the book's name."""
    parts, start = [], 0
    for index in range(1, len(run) + 1):
        if index == len(run) or run[index][0] != run[start][0]:
            parts.append(chapter_name(run[start][0], run[start][1], run[index - 1][1]))
            start = index
    return ", ".join(parts)


def plan_package(bible):
    """The whole Bible in 365 days: the Old Testament but the Psalms in the
    mornings, the New Testament and then the Psalms in the evenings."""
    def chapters(books):
        return [(book, chapter) for book in books for chapter in bible.chapters(book)]
    morning = chapters(b for b in range(FIRST_NEW_TESTAMENT_BOOK) if b != PSALMS)
    evening = chapters(range(FIRST_NEW_TESTAMENT_BOOK, len(BOOKS))) + chapters([PSALMS])
    mornings = split_by_verses(morning, [bible.verse_counts[c] for c in morning], PLAN_DAYS)
    evenings = split_by_verses(evening, [bible.verse_counts[c] for c in evening], PLAN_DAYS)
    if sorted(sum(mornings + evenings, [])) != sorted(bible.verse_counts):
        sys.exit("make_samples: the plan does not read every chapter exactly once")
    header = [
        ("format", "0"), ("marker", "~"), ("title", "Through the Bible in a Year"),
        ("description", "The whole Bible in 365 days: the Old Testament in the mornings, "
                        "the New Testament and the Psalms in the evenings. Shown under the "
                        "Date method, from the start date you choose."),
    ]
    days = [(f"Morning: {reading(m)} / Evening: {reading(e)}", f"(day {n} of {PLAN_DAYS})")
            for n, (m, e) in enumerate(zip(mornings, evenings), start=1)]
    return header, days


def profile_bytes(application, keys):
    """A profile in the binary format of docs/profile-format.md with one
    application and its keys, (name, value bytes), in the order given."""
    def name(text):
        return text.encode("ascii") + b"\0"
    out = bytearray(20)
    application_at = len(out)
    out += bytes(20) + name(application)
    key_offsets = []
    for key, value in keys:
        key_at = len(out)
        key_offsets.append(key_at)
        out += bytes(24) + name(key)
        value_at = len(out)
        out += value
        struct.pack_into("<IIHHIHHI", out, key_at, 0, 0, len(name(key)), len(name(key)), key_at + 24,
                         len(value), len(value), value_at)
    for key_at, next_at in zip(key_offsets, key_offsets[1:]):
        struct.pack_into("<I", out, key_at, next_at)
    struct.pack_into("<IIIHHI", out, application_at, 0, key_offsets[0] if key_offsets else 0, 0,
                     len(name(application)), len(name(application)), application_at + 20)
    struct.pack_into("<IIIII", out, 0, 0xFFFFFFFF, application_at, len(out), 0, 0)
    return bytes(out)


def write_settings():
    """QUILLDAY.INI with the Date quote method (3), so the reading plan shows
    from the first start; every other setting keeps the program's default."""
    settings = profile_bytes("Quillday", [("QuoteMethod", struct.pack("<i", 3))])
    (SAMPLES / "QUILLDAY.INI").write_bytes(settings)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    qdp = sys.argv[1]
    bible = Bible()
    references = daily_verses()
    SOURCES.mkdir(exist_ok=True)
    packages = {
        "DAYVERSE.QDP": verse_package(bible, references),
        "QUIZ.QDP": quiz_package(bible, references),
        "PROVERBS.QDP": proverbs_package(bible),
        "YEARPLAN.QDP": plan_package(bible),
        "PSALMS.OFF": psalms_package(bible),
    }
    for package, (header, days) in packages.items():
        source = write_source(package.split(".")[0], header, days)
        subprocess.run([qdp, "build", str(source), "-o", str(SAMPLES / package)], check=True)
    write_settings()


if __name__ == "__main__":
    main()
