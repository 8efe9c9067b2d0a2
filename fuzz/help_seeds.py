#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes seed help libraries into the folder given, as the corpus of
help_fuzz: the program's own library, and small files that reach every tag,
entity and kind of damage the format describes (docs/help-format.md)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

SEEDS = {
    "tags": ":userdoc.\n:title.Test\n.* a comment\n:h1 res=1.One\n:i1.first entry\n"
            ":p.Text with :hp1.italic:ehp1., :hp2.bold:ehp2. and :hp3.both:ehp3.\n"
            ":p.A :link reftype=hd res=2.link:elink. and &colon. &amp. &per. & alone.\n"
            ":ul.\n:li.one\n:ol.\n:li.two\n:p.more of two\n:eol.\n:eul.\n:sl.\n:li.simple\n:esl.\n"
            ":xmp.\n  kept   as is\n:exmp.\n:h2 res=2.Two\n:h3 res=3.Three\n:note.\n",
    "damage": "text before any panel\n:h1 res=0.zero\n:h1 res=70000.too big\n:h1 res=x.not a number\n"
              ":h1 res=5.\n:h1 res=5.again\n:p.a tag :without its end\n:p.'quote :x a='never closed\n"
              ":link reftype=hd res=9.never ended\n:eul.\n" + ":ul.\n" * 10 + ":li.deep\n" + ":eul.\n" * 10 +
              ":h1 res=6." + "T" * 130 + "\n:hp2.never ended\n",
    "encodings": "\ufeff:h1 res=7.Caf\u00e9\n:p.\u00fcber \u4e2d\u6587\n".encode("utf-8").decode("latin-1"),
    "cp850": ":h1 res=8.Caf\x82\n:p.\x81ber \x00\x01\x7f\r\n",
    "levels": ":h1 res=10.A\n:h2 res=11.B\n:h4 res=12.C\n:h1 res=13.D\n:h6 res=14.E\n",
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as out:
            out.write(text.encode("latin-1"))
    with open(os.path.join(HERE, "..", "samples", "QUILLDAY.HLP"), "rb") as library:
        with open(os.path.join(folder, "seed-quillday"), "wb") as out:
            out.write(library.read())


if __name__ == "__main__":
    main()
