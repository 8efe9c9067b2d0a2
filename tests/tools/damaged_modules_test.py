# SPDX-License-Identifier: GPL-2.0-or-later
"""Damaged and hostile SWORD modules against qdp (make, verses) and Tomus
(--search, --show): each is refused with the module and what cannot be read
named, exit status 1, no package written and no search index kept; a
repaired module is read whole again. The modules are private copies of the
King James Version (a zText module) damaged in one file, and small RawText
modules written here in SWORD's layout: an index of (start, size) per verse
entry beside the text, Genesis 1:1 being entry 4 of the Old Testament.

ctest runs this with QDP_BUILD (the build directory) in the environment."""
import os
import pathlib
import random
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD = pathlib.Path(os.environ["QDP_BUILD"]).resolve()
QDP = BUILD / "tools" / "qdp" / "qdp"
TOMUS = BUILD / "tools" / "tomus" / "tomus"
SYSTEM = pathlib.Path("/usr/share/sword")
KJV = "engKJV2006eb"
KJV_DATA = SYSTEM / "modules" / "texts" / "ztext" / KJV
GENESIS_1_1 = 4
# What a verse may hold (tools/scripture/module_data.h).
MAX_VERSE_BYTES = 1 << 20


def run(program, *args, env, cwd=None):
    # The timeout only keeps a hang from stalling the suite: each of these
    # commands answers in a few seconds.
    return subprocess.run([str(program), *map(str, args)], env=env, cwd=cwd, capture_output=True, text=True,
                          errors="replace", timeout=240)


class Installation:
    """A private SWORD installation and home under a temporary folder."""

    def __init__(self, test):
        folder = tempfile.TemporaryDirectory(prefix="qd-modules-")
        test.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        self.sword = self.root / "sword"
        (self.sword / "mods.d").mkdir(parents=True)
        self.cache = self.root / "cache"
        self.env = dict(os.environ, SWORD_PATH=str(self.sword), HOME=str(self.root),
                        XDG_CACHE_HOME=str(self.cache), XDG_CONFIG_HOME=str(self.root / "config"))

    def copy_kjv(self):
        """The King James Version's configuration and data; returns its data folder."""
        shutil.copy(SYSTEM / "mods.d" / f"{KJV}.conf", self.sword / "mods.d")
        data = self.sword / "modules" / "texts" / "ztext" / KJV
        shutil.copytree(KJV_DATA, data)
        return data

    def raw_module(self, name, testaments, driver="RawText"):
        """A RawText (or RawText4) module: testaments maps "ot"/"nt" to
        {entry: text bytes}; entries not given are left out (size 0). As
        SWORD writes it, the index has an entry for every verse, heading and
        introduction of the versification (as many as the King James
        Version's)."""
        data = self.sword / "modules" / "texts" / "rawtext" / name.lower()
        data.mkdir(parents=True)
        size_format = "<IH" if driver == "RawText" else "<II"
        for testament, verses in testaments.items():
            text, index = bytearray(), bytearray()
            if verses is None:  # a testament the module does not have: empty files
                (data / testament).write_bytes(b"")
                (data / f"{testament}.vss").write_bytes(b"")
                continue
            for entry in range(len((KJV_DATA / f"{testament}.bzv").read_bytes()) // 10):
                verse = verses.get(entry, b"")
                index += struct.pack(size_format, len(text) if verse else 0, len(verse))
                text += verse
            (data / testament).write_bytes(bytes(text))
            (data / f"{testament}.vss").write_bytes(bytes(index))
        (self.sword / "mods.d" / f"{name.lower()}.conf").write_text(
            f"[{name}]\nDataPath=./modules/texts/rawtext/{name.lower()}/\nModDrv={driver}\n"
            f"SourceType=Plaintext\nEncoding=UTF-8\nLang=en\nDescription={name} Bible\nAbbreviation={name}\n"
            "Version=1.0\n", encoding="utf-8")
        return data

    def indexes(self):
        return sorted(self.cache.glob("tomus/*.index"))

    def verses_list(self, *references):
        path = self.root / "list.txt"
        path.write_text("".join(reference + "\n" for reference in references), encoding="utf-8")
        return path


def blocks(path):
    """The (start, size, unpacked size) of each block of a zText block index."""
    data = path.read_bytes()
    return [struct.unpack_from("<III", data, at) for at in range(0, len(data), 12)]


def kjv_verse_entries(testament):
    """The entries of the King James Version's testament that hold a verse."""
    data = (KJV_DATA / f"{testament}.bzv").read_bytes()
    return [entry for entry in range(len(data) // 10) if struct.unpack_from("<IIH", data, entry * 10)[2]]


def scramble(path, start, length, seed):
    data = bytearray(path.read_bytes())
    data[start:start + length] = random.Random(seed).randbytes(min(length, len(data) - start))
    path.write_bytes(bytes(data))


class DamagedKingJames(unittest.TestCase):
    def setUp(self):
        self.site = Installation(self)
        self.data = self.site.copy_kjv()
        self.package = self.site.root / "MADE.QDP"

    def assert_refused(self, done, named):
        self.assertEqual(done.returncode, 1, done.stdout[-300:] + done.stderr[-300:])
        self.assertIn(f"the module {KJV} is damaged", done.stderr)
        self.assertIn(named, done.stderr)

    def check_every_reader_refuses(self, named, shown, shown_book):
        """Every reader of the whole module refuses it naming `named`; Tomus
        refuses to show the passage `shown`, which reads damaged data,
        naming the book it is in."""
        env = self.site.env
        self.assert_refused(run(TOMUS, "--search", "love", env=env), named)
        self.assertEqual(self.site.indexes(), [], "an index of a damaged module was kept")
        self.assert_refused(run(TOMUS, "--show", shown, env=env), f"{shown_book} cannot be read")
        self.assert_refused(run(QDP, "make", "year", "-o", self.package, env=env), named)
        self.assert_refused(run(QDP, "verses", self.site.verses_list("John 3:16"), "-o", self.package, env=env), named)
        self.assertFalse(self.package.exists(), "a package was written from a damaged module")

    def test_each_damaged_file_is_refused_naming_the_module_and_what_cannot_be_read(self):
        ot_blocks = blocks(self.data / "ot.bzs")
        genesis, exodus = ot_blocks[1], ot_blocks[2]
        cases = [
            # The packed text cut short where Exodus starts: Genesis stays whole.
            ("ot.bzz cut short", lambda: os.truncate(self.data / "ot.bzz", exodus[0]), "Exodus and",
             "Exodus 20:1-3", "Exodus"),
            # Junk inside Genesis's packed block.
            ("ot.bzz junk", lambda: scramble(self.data / "ot.bzz", genesis[0] + 500, 4000, 1), "Genesis",
             "Genesis 1:1", "Genesis"),
            # A junk block index (it used to cost minutes and gigabytes).
            ("ot.bzs junk", lambda: scramble(self.data / "ot.bzs", 0, 1 << 20, 2), "cannot be read",
             "Psalms 23", "Psalms"),
            ("nt.bzv junk", lambda: scramble(self.data / "nt.bzv", 4000, 400, 3), "cannot be read",
             "Matthew 1-28", "Matthew"),
            ("nt.bzv cut short", lambda: os.truncate(self.data / "nt.bzv", 50000), "(nt.bzv is cut short)",
             "Revelation 22:21", "Revelation of John"),
            ("nt.bzs missing", lambda: (self.data / "nt.bzs").unlink(), "the New Testament cannot be read",
             "John 3:16", "John"),
        ]
        pristine = {path.name: path.read_bytes() for path in self.data.iterdir()}
        for name, damage, named, shown, shown_book in cases:
            with self.subTest(name):
                damage()
                self.check_every_reader_refuses(named, shown, shown_book)
                for file, data in pristine.items():
                    (self.data / file).write_bytes(data)
        shown = run(TOMUS, "--show", "John 3:16", env=self.site.env)
        self.assertEqual(shown.returncode, 0, shown.stderr)

    def test_a_repaired_module_is_searched_whole(self):
        os.truncate(self.data / "ot.bzz", blocks(self.data / "ot.bzs")[20][0])
        self.check_every_reader_refuses("cannot be read", "Malachi 4", "Malachi")
        shutil.copy(KJV_DATA / "ot.bzz", self.data / "ot.bzz")
        repaired = run(TOMUS, "--search", "love", env=self.site.env)
        system_env = dict(os.environ, XDG_CACHE_HOME=str(self.site.root / "system-cache"), HOME=str(self.site.root))
        system_env.pop("SWORD_PATH", None)
        whole = run(TOMUS, "--search", "love", "--module", KJV, env=system_env)
        self.assertEqual(whole.returncode, 0, whole.stderr)
        self.assertEqual((repaired.returncode, repaired.stdout), (0, whole.stdout), repaired.stderr)
        self.assertEqual(len(self.site.indexes()), 1)
        made = run(QDP, "make", "year", "-o", self.package, env=self.site.env)
        self.assertEqual(made.returncode, 0, made.stderr)


class MissingData(unittest.TestCase):
    def test_a_module_without_its_data_is_refused(self):
        site = Installation(self)
        data = site.copy_kjv()
        shutil.rmtree(data)
        package = site.root / "MADE.QDP"
        for done in (run(QDP, "verses", site.verses_list("John 3:16"), "-o", package, env=site.env),
                     run(QDP, "make", "nt", "-o", package, env=site.env),
                     run(TOMUS, "--search", "love", env=site.env),
                     run(TOMUS, "--show", "John 3:16", env=site.env)):
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn(f"the data of the module {KJV} is missing", done.stderr)
        self.assertFalse(package.exists())
        self.assertEqual(site.indexes(), [])


class OneHugeVerse(unittest.TestCase):
    """A RawText4 module whose Genesis 1:1 holds a few megabytes: reading it
    whole, copying it to every day and rendering it used to cost gigabytes."""

    def make(self, first_verse):
        site = Installation(self)
        site.raw_module("Huge", {"ot": {GENESIS_1_1: first_verse, GENESIS_1_1 + 1: b"And the earth was void."},
                                 "nt": {}}, driver="RawText4")
        return site

    def test_a_verse_of_normal_size_reads(self):
        site = self.make(b"In the beginning.")
        shown = run(TOMUS, "--show", "Gen 1:1-2", "--module", "Huge", env=site.env)
        self.assertEqual(shown.stdout, "Genesis 1:1 In the beginning.\nGenesis 1:2 And the earth was void.\n",
                         shown.stderr)
        made = run(QDP, "verses", site.verses_list("Gen 1:2"), "--module", "Huge", "-o", site.root / "V.QDP",
                   env=site.env)
        self.assertEqual(made.returncode, 0, made.stderr)

    def test_a_verse_above_the_limit_is_refused_unread(self):
        site = self.make(b"word " * (3 * MAX_VERSE_BYTES // 5))
        package = site.root / "V.QDP"
        for done in (run(TOMUS, "--show", "Gen 1:1-2", "--module", "Huge", env=site.env),
                     run(QDP, "verses", site.verses_list("Gen 1:1"), "--module", "Huge", "-o", package,
                         env=site.env)):
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn("the module Huge is damaged: Genesis cannot be read", done.stderr)
            self.assertIn(f"more than the {MAX_VERSE_BYTES} a verse may hold", done.stderr)
        self.assertFalse(package.exists())
        # What is shown alone is all that is checked.
        beside = run(TOMUS, "--show", "Gen 1:2", "--module", "Huge", env=site.env)
        self.assertEqual(beside.stdout, "Genesis 1:2 And the earth was void.\n", beside.stderr)


class NewTestamentAlone(unittest.TestCase):
    def test_a_module_without_an_old_testament_is_not_damaged(self):
        site = Installation(self)
        john = {entry: f"Verse {entry}.".encode() for entry in kjv_verse_entries("nt")}
        for old_testament in (None, {}):
            with self.subTest("empty files" if old_testament is None else "an index of empty entries"):
                shutil.rmtree(site.sword / "modules", ignore_errors=True)
                site.raw_module("Newer", {"ot": old_testament, "nt": john})
                shown = run(TOMUS, "--show", "Matt 1:1", "--module", "Newer", env=site.env)
                self.assertEqual((shown.returncode, shown.stdout), (0, "Matthew 1:1 Verse 4.\n"), shown.stderr)
                genesis = run(TOMUS, "--show", "Gen 1:1", "--module", "Newer", env=site.env)
                self.assertEqual(genesis.returncode, 1)
                self.assertIn("has no text for Genesis 1:1", genesis.stderr)
                found = run(TOMUS, "--search", "verse", "--module", "Newer", env=site.env)
                self.assertEqual(found.returncode, 0, found.stderr)


class Punctuation(unittest.TestCase):
    def test_a_module_whose_verses_hold_no_words_is_refused(self):
        site = Installation(self)
        site.raw_module("Dots", {testament: {entry: b"." for entry in kjv_verse_entries(testament)}
                                 for testament in ("ot", "nt")})
        shown = run(TOMUS, "--show", "John 3:16", "--module", "Dots", env=site.env)
        self.assertEqual(shown.stdout, "John 3:16 .\n", shown.stderr)
        package = site.root / "NT.QDP"
        done = run(QDP, "make", "nt", "--module", "Dots", "-o", package, env=site.env)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("the module Dots is damaged: the text of Genesis and 65 other books holds no words", done.stderr)
        self.assertFalse(package.exists())


class VersesDays(unittest.TestCase):
    def setUp(self):
        self.site = Installation(self)
        self.env = dict(self.site.env)
        self.env.pop("SWORD_PATH")
        self.package = self.site.root / "V.QDP"

    def verses(self, *references, module="KJV"):
        return run(QDP, "verses", self.site.verses_list(*references), "--module", module, "-o", self.package,
                   env=self.env)

    def test_a_passage_longer_than_a_day_is_refused_before_the_year_is_filled(self):
        # More verses than a day can number, and more bytes than it holds;
        # neither is copied into the days (the whole Bible once took 1.5 GB).
        peak = self.site.root / "peak"
        for passage in ("Gen 1:1-Rev 22:21", "Psalms 1-40"):
            with self.subTest(passage):
                done = run("/usr/bin/time", "-f", "%M", "-o", peak, QDP, "verses",
                           self.site.verses_list("John 3:16", passage), "-o", self.package, env=self.env)
                self.assertLess(int(peak.read_text().split()[-1]), 256 * 1024, "kilobytes at the peak")
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn("list.txt:2: ", done.stderr)
                self.assertIn("a day may hold", done.stderr)
                self.assertFalse(self.package.exists())
        self.assertEqual(self.verses("John 3:16", "Psalms 23").returncode, 0)

    def test_a_verse_the_translation_leaves_out(self):
        alone = self.verses("John 3:16", "Acts 8:37", module="WEB")
        self.assertEqual(alone.returncode, 1, alone.stderr)
        self.assertIn("list.txt:2: the module engWEB2015eb has no text for Acts 8:37", alone.stderr)
        self.assertFalse(self.package.exists())

        among = self.verses("Acts 8:36-38", module="WEB")
        self.assertEqual(among.returncode, 0, among.stderr)
        self.assertIn("warning: the module engWEB2015eb has no text for Acts 8:37", among.stderr)
        dumped = run(QDP, "dump", self.package, env=self.env)
        self.assertEqual(dumped.returncode, 0, dumped.stderr)
        day = next(line for line in dumped.stdout.splitlines() if line.startswith("text "))
        self.assertIn(" 38 ", day)
        self.assertTrue(day.startswith("text 36 "), day)
        self.assertNotIn(" 37 ", day)


if __name__ == "__main__":
    unittest.main()
