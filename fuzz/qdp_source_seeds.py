#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes small package sources into the folder given, as the seed corpus of
qdp_source_fuzz: complete packages of every marker, reading plans, day
ranges and dates, escapes and record boundaries, the header directives that
keep ignored bytes, and a few sources with errors. Days are given as ranges
so that each source stays small and still builds."""
import os
import sys

HEADER = "format {fmt}\nmarker {marker}\ntitle {title}\ndescription {description}\n"

SOURCES = {
    "dash": HEADER.format(fmt=0, marker="-", title="Daily Verse (King James Version)",
                          description="A verse a day.")
    + "day 1  # Jan 1\ntext In the beginning God created the heaven and the earth.\nref Genesis 1:1\n"
    "day Jan 2\ntext For God so loved the world,\ntext that he gave his only begotten Son.\nref John 3:16\n"
    "day 3-366\n",
    "quiz": HEADER.format(fmt=1, marker="\\", title="Bible Quiz", description="Questions; answers hidden.")
    + "day 1-355\ntext Who built the ark?\nref Noah\nday 356\ntext Leap day?\nref\nday 357-366\n",
    "tilde": HEADER.format(fmt=2, marker="~", title="Proverbs", description="Proverbs, one a day.")
    + "day 1-58\ntext A soft answer turneth away wrath.\nref Proverbs 15:1\n"
    "day Feb 28\ntext Last of February.\nday March 1\ntext First of March.\nref Proverbs 3:5\n"
    "day 61-366\n",
    "plan": HEADER.format(fmt=10, marker="-", title="Through the Bible in a Year", description="Plan.")
    + "day 1-365\ntext Genesis 1-3\nref Genesis 1\n",
    "none": HEADER.format(fmt=32, marker="none", title="Thoughts", description="No references at all.")
    + "title Second title\ntitle Third title\nday 1-366\ntext A thought.\n",
    "escapes": HEADER.format(fmt=20, marker="*", title="Escapes \\x20and caf\u00e9",
                             description="Line\\x0D\\x0Aend, backslash \\\\ and \u00a3.")
    + "title-fill 01 02 03\nreserved 7F 80\nspare-offsets 1 2 3\n"
    "day 1\ntext first record\\|second record\nref A 1:1\n"
    "day 2\ntext \\|only a later record\nref B 2:2\n"
    "day 3-366\ntext " + "long " * 70 + "\nref C 3:3\n",
    "bom_crlf": "\ufeff" + HEADER.format(fmt=11, marker="#", title="Windows", description="CR LF lines.")
    .replace("\n", "\r\n") + "day 1-366\r\n  text indented\r\n",
    "errors": "format 3\nmarker --\ntitle " + "x" * 41 + "\ntext before a day\nday 0\nday 367\n"
    "day Feb 29\nday 5\nday 5\nref with\\qunknown escape\nbogus directive\n",
    "missing_days": HEADER.format(fmt=0, marker="-", title="Gaps", description="Days missing.")
    + "day 1-10\nday 20-366\n",
    "long_ref": HEADER.format(fmt=0, marker="-", title="Long", description="A long reference.")
    + "day 1-366\ntext t\nref " + "r" * 253 + "\n",
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, text in SOURCES.items():
        with open(os.path.join(folder, "seed-" + name + ".txt"), "wb") as out:
            out.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
