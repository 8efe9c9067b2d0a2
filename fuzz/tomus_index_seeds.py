#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few index bodies into the folder given, as the seed corpus of
tomus_index_fuzz: a first byte 0 (a body, which the target gives its
header), then books, verses, texts, words and postings laid out as
Tomus's index file keeps them (docs/tomus.md; tools/tomus/word_index.cpp),
written here on their own from the verses, words split by letters."""
import os
import re
import struct
import sys


def body(verses):
    """verses: [(testament, book, book name, chapter, verse, text)]."""
    out = bytearray()

    def pad():
        out.extend(bytes(-len(out) % 8))

    def put_bytes(data):
        out.extend(struct.pack("<I", len(data)) + data)

    books, places = [], {}
    for testament, book, name, *_ in verses:
        if (testament, book) not in places:
            places[(testament, book)] = len(books)
            books.append((testament, book, name))
    out.extend(struct.pack("<I", len(books)))
    for testament, book, name in books:
        out.extend(struct.pack("<ii", testament, book))
        put_bytes(name.encode())
    texts, entries, postings = b"", [], {}
    for number, (testament, book, _, chapter, verse, text) in enumerate(verses):
        data = text.encode()
        entries.append(struct.pack("<HHHHII", places[(testament, book)], chapter, verse, 0, len(texts), len(data)))
        texts += data
        for word in re.findall(r"[^\W_]+", text.lower()):
            listed = postings.setdefault(word.encode(), [])
            if not listed or listed[-1] != number:
                listed.append(number)
    out.extend(struct.pack("<I", len(entries)))
    pad()
    out.extend(b"".join(entries))
    put_bytes(texts)
    words, word_texts, all_postings = [], b"", []
    for word in sorted(postings):
        words.append(struct.pack("<IIII", len(word_texts), len(word), len(all_postings), len(postings[word])))
        word_texts += word
        all_postings += postings[word]
    out.extend(struct.pack("<I", len(words)))
    pad()
    out.extend(b"".join(words))
    put_bytes(word_texts)
    out.extend(struct.pack("<I", len(all_postings)))
    pad()
    out.extend(struct.pack("<%dI" % len(all_postings), *all_postings))
    return bytes(out)


SEEDS = {
    "genesis": [(1, 1, "Genesis", 1, 1, "In the beginning God created the heaven and the earth."),
                (1, 1, "Genesis", 1, 2, "And the earth was without form, and void."),
                (1, 1, "Genesis", 1, 3, "And God said, Let there be light: and there was light.")],
    "two-testaments": [(1, 19, "Psalms", 23, 1, "The LORD is my shepherd; I shall not want."),
                       (2, 4, "John", 11, 35, "Jesus wept."),
                       (2, 4, "John", 3, 16, "For God so loved the world, that he gave his only begotten Son.")],
    "one-verse": [(2, 26, "Jude", 1, 3, "Beloved, when I gave all diligence")],
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, verses in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as file:
            file.write(b"\0" + body(verses))


if __name__ == "__main__":
    main()
