# SPDX-License-Identifier: GPL-2.0-or-later
"""qdp make and qdp verses on the installed SWORD modules (KJV, WEB and the
Reina-Valera 1909): the year plan with text holds every chapter once, in
order, in the module's own words as the scripture library renders them
(through `tomus --show`), within the program's limit per day; every
reference of the reference-only plans reads back whole in Tomus; the daily
verse list repeats; and the failures say what is wrong."""
import os
import pathlib
import pty
import re
import subprocess
import tempfile

from qdp_support import BUILD, DAYS, QDP, Layout, ToolTest, main

TOMUS = BUILD / "tools" / "tomus" / "tomus"
MODULES = ["KJV", "WEB", "RV1909"]
MAX_DAY_BYTES = 32767
# Tomus refuses references longer than this.
TOMUS_REFERENCE_LIMIT = 200

# What the package writes for characters code page 850 lacks (the oracle
# of the transliteration table).
PLAIN = {"\u2018": "'", "\u2019": "'", "\u201A": "'", "\u201B": "'", "\u2032": "'", "\u201C": '"',
         "\u201D": '"', "\u201E": '"', "\u201F": '"', "\u2033": '"', "\u2039": "<", "\u203A": ">",
         "\u2010": "-", "\u2011": "-", "\u2012": "-", "\u2013": "-", "\u2212": "-", "\u2014": "--",
         "\u2015": "--", "\u2026": "...", "\u2002": " ", "\u2003": " ", "\u2009": " ", "\u200A": " ",
         "\u202F": " ", "\u2022": "*"}

HOME = tempfile.TemporaryDirectory(prefix="qdp-make-home-")
ENV = dict(os.environ, HOME=HOME.name, XDG_CONFIG_HOME=HOME.name, XDG_CACHE_HOME=HOME.name)


def cp850(text):
    out = bytearray()
    for c in text:
        try:
            out += c.encode("cp850")
        except UnicodeEncodeError:
            out += PLAIN.get(c, "?").encode("ascii")
    return bytes(out)


def qdp(*args, timeout=900):
    return subprocess.run([str(QDP), *map(str, args)], capture_output=True, env=ENV, timeout=timeout,
                          text=True, encoding="utf-8", errors="surrogateescape")


def tomus_show(reference, module):
    """The verses Tomus shows: [(book, chapter, verse, text)]; None when it refuses."""
    done = subprocess.run([str(TOMUS), "--show", reference, "--module", module], capture_output=True,
                          env=ENV, timeout=300, text=True, encoding="utf-8")
    if done.returncode != 0:
        return None
    verses = []
    for line in done.stdout.splitlines():
        match = re.match(r"^(.+?) (\d+):(\d+) ?(.*)$", line)
        assert match, line
        verses.append((match[1], int(match[2]), int(match[3]), match[4]))
    return verses


def batches(references):
    """References joined with "; " into lists Tomus takes in one call."""
    batch = ""
    for reference in references:
        if batch and len(batch) + 2 + len(reference) > TOMUS_REFERENCE_LIMIT:
            yield batch
            batch = ""
        batch = f"{batch}; {reference}" if batch else reference
    if batch:
        yield batch


def day_texts(package):
    """Each day's records joined, as bytes."""
    layout = Layout(package.read_bytes())
    return layout, [b"".join(layout.records(slot)) for slot in range(DAYS)]


class MadePackages:
    """Packages made once for all the tests: (module, plan, text) -> path."""
    dir = tempfile.TemporaryDirectory(prefix="qdp-make-")
    made = {}

    @classmethod
    def get(cls, test, module, plan, text=False):
        key = (module, plan, text)
        if key not in cls.made:
            path = os.path.join(cls.dir.name, f"{module}-{plan}-{int(text)}.qdp")
            done = qdp("make", plan, "--module", module, *(["--text"] if text else []), "-o", path)
            test.assertEqual(done.returncode, 0, done.stderr)
            cls.made[key] = path
        return pathlib.Path(cls.made[key])


# What a made plan calls its days, in the module's language.
DAY_OF = {"KJV": "(day %d of 365)", "WEB": "(day %d of 365)", "RV1909": "(d\u00eda %d de 365)"}


class YearWithTextTest(ToolTest):
    def check_module(self, module):
        layout, days = day_texts(MadePackages.get(self, module, "year", text=True))
        self.assertEqual(layout.titles[0][0], f"Through the Bible in a Year ({module})".encode())
        self.assertEqual(chr(layout.marker), "~")
        chapters_read = []  # (day, book, chapter, the chapter's text without its heading)
        paragraphs = 0
        for day in range(365):
            text = days[day]
            self.assertLessEqual(len(text), MAX_DAY_BYTES, f"{module} day {day + 1}")
            records = layout.records(day)
            head, body = records[0], text[len(records[0]):]
            self.assertTrue(body.endswith(b"~" + (DAY_OF[module] % (day + 1)).encode("cp850")),
                            f"{module} day {day + 1}")
            body = body[:body.rindex(b"~")]
            # Each chapter of the references under its own heading, in their order.
            self.assertTrue(body.startswith(b" \x1d"), f"{module} day {day + 1}")
            expected_headings = []
            for name in head.decode("cp850").split(", "):
                # "Psalms 1, 31": a bare number is a chapter of the book named before.
                book, numbers = re.match(r"^(?:(.+) )?(\d+(?:-\d+)?)$", name).groups()
                book = book or expected_headings[-1][0]
                first, _, last = numbers.partition("-")
                expected_headings += [(book, c) for c in range(int(first), int(last or first) + 1)]
            headings = []
            for part in body[len(b" \x1d"):].split(b" \x1d"):
                heading, _, chapter_text = part.partition(b"\x1e")
                book, chapter = re.match(r"^(.+) (\d+)$", heading.decode("cp850")).groups()
                headings.append((book, int(chapter)))
                # A paragraph begins only before a verse, never right after the heading.
                self.assertNotIn(b"\x1e", chapter_text.replace(b" \x1e\x1f", b" \x1f"), f"{module} {heading}")
                self.assertFalse(chapter_text.startswith(b" \x1e"), f"{module} {heading}")
                paragraphs += chapter_text.count(b"\x1e")
                chapters_read.append((day, book, int(chapter), chapter_text.replace(b"\x1e", b"")))
            self.assertEqual(headings, expected_headings, f"{module} day {day + 1}")
        if module == "RV1909":
            # Its markup closes one paragraph at the end of every chapter and
            # none within: the headings alone break its text.
            self.assertEqual(paragraphs, 0, f"{module}: paragraphs within chapters")
        else:
            self.assertGreater(paragraphs, 3000, f"{module}: the module's paragraphs")
        # The chapters of each book, in the order the days read them.
        books = []
        for _, book, _, _ in chapters_read:
            if not books or books[-1] != book:
                books.append(book)
        self.assertEqual(len(books), len(set(books)), f"{module}: a book is read in two places")
        self.assertGreaterEqual(len(books), 66)
        for book in books:
            numbers = [c for _, b, c, _ in chapters_read if b == book]
            self.assertEqual(numbers, list(range(1, len(numbers) + 1)), f"{module} {book}")
            # No chapter is left out at the end of the book.
            self.assertIsNone(tomus_show(f"{book} {len(numbers) + 1}:1", module), f"{module} {book}")
        # Each chapter is the module's own text, as the library renders it,
        # every verse after its marked number. The whole books are asked for a
        # few at a time.
        whole_books = []
        for book in books:
            count = len([1 for _, b, _, _ in chapters_read if b == book])
            whole_books.append(f"{book} 1-{count}" if count > 1 else f"{book} 1")
        verses_of = {}
        for batch in batches(whole_books):
            shown = tomus_show(batch, module)
            self.assertIsNotNone(shown, f"{module}: Tomus refuses {batch!r}")
            for book, chapter, verse, text in shown:
                verses_of.setdefault(book, {}).setdefault(chapter, []).append((verse, text))
        for day, book, chapter, chapter_text in chapters_read:
            expected = b"".join(b" \x1f%d " % verse + cp850(text) for verse, text in verses_of[book][chapter])
            self.assertEqual(chapter_text, expected, f"{module} day {day + 1} {book} {chapter}")

    def test_kjv(self):
        self.check_module("KJV")

    def test_web(self):
        self.check_module("WEB")

    def test_reina_valera(self):
        self.check_module("RV1909")


class ReferencesReadBackTest(ToolTest):
    def references(self, module, plan, reading=None):
        """The references of the plan's days (of the calendar: the 1st to the
        30th, which read every psalm once); of the mornings (0) or evenings
        (1) alone when asked."""
        layout, days = day_texts(MadePackages.get(self, module, plan))
        found = []
        for day in range(365 if plan != "psalms-proverbs" else 30):
            text = days[day].decode("cp850")
            if layout.marker:
                text = text[:text.rindex(chr(layout.marker))]
            if text.startswith("Morning: "):
                readings = text[len("Morning: "):].split(" / Evening: ")
                found += readings if reading is None else [readings[reading]]
            else:
                found.append(text)
        return found

    def verses_shown(self, module, references):
        total = 0
        for batch in batches(references):
            shown = tomus_show(batch, module)
            self.assertIsNotNone(shown, f"{module}: Tomus refuses {batch!r}")
            total += len(shown)
        return total

    def test_every_reference_reads_back_whole(self):
        for module in MODULES:
            with self.subTest(module=module):
                everything = self.verses_shown(module, self.references(module, "year"))
                mornings = self.verses_shown(module, self.references(module, "year-two", 0))
                evenings = self.verses_shown(module, self.references(module, "year-two", 1))
                self.assertEqual(mornings + evenings, everything)
                # The Psalms and Proverbs by the module's names, from the calendar's first day.
                first = self.references(module, "psalms-proverbs")[0]
                psalms, proverbs = re.match(r"^(.+) 1, 31, 61, 91, 121, (.+) 1$", first).groups()
                psalm_verses = len(tomus_show(f"{psalms} 1-150", module))
                proverb_verses = len(tomus_show(f"{proverbs} 1-31", module))
                proverbs_to_30 = len(tomus_show(f"{proverbs} 1-30", module))
                month = self.verses_shown(module, self.references(module, "psalms-proverbs"))
                self.assertEqual(month, psalm_verses + proverbs_to_30)
                # The evenings are the New Testament and the Psalms.
                self.assertEqual(self.verses_shown(module, self.references(module, "nt")), evenings + proverb_verses)


class VersesTest(ToolTest):
    def test_a_short_list_repeats_through_the_year(self):
        listing = self.dir / "list.txt"
        listing.write_text("# three verses\nJohn 3:16\nPs 23:1-2\n\nGenesis 1:1\n", encoding="utf-8")
        package = self.dir / "VERSES.QDP"
        done = qdp("verses", listing, "--module", "KJV", "-o", package)
        self.assertEqual(done.returncode, 0, done.stderr)
        layout, days = day_texts(package)
        self.assertEqual(layout.titles[0][0], b"Daily Verse (King James Version)")
        self.assertEqual(chr(layout.marker), "~")
        john = tomus_show("John 3:16", "KJV")[0][3]
        # The verse opens a paragraph in the module; the package leaves the sign out.
        self.assertTrue(john.startswith("\u00b6 "), john)
        john = john[2:]
        psalm = tomus_show("Psalms 23:1-2", "KJV")
        expected = [cp850(john) + b"~- John 3:16",
                    b"1 " + cp850(psalm[0][3]) + b" 2 " + cp850(psalm[1][3]) + b"~- Psalms 23:1-2",
                    b"In the beginning God created the heaven and the earth.~- Genesis 1:1"]
        for day in range(DAYS):
            self.assertEqual(days[day], expected[day % 3], f"day {day + 1}")

    def test_an_unknown_reference_is_named_with_its_line(self):
        listing = self.dir / "list.txt"
        listing.write_text("John 3:16\nHezekiah 1:1\n", encoding="utf-8")
        done = qdp("verses", listing, "-o", self.dir / "VERSES.QDP")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, f"qdp: {listing}:2: there is no book called \"Hezekiah\"\n")
        self.assertEqual(os.listdir(self.dir), ["list.txt"])


def words(text):
    """The text's words: paragraph signs and runs of blanks do not count."""
    return text.replace("\u00b6", " ").split()


def shown_text(verses):
    """A passage as a verse package shows it (UTF-8 after the code page):
    one verse alone, else each verse numbered, the chapter at a new one."""
    if len(verses) == 1:
        return cp850(verses[0][3]).decode("cp850")
    parts = []
    for index, (_, chapter, verse, text) in enumerate(verses):
        number = f"{chapter}:{verse}" if index and chapter != verses[index - 1][1] else str(verse)
        parts.append(f"{number} " + cp850(text).decode("cp850"))
    return " ".join(parts)


class VerseRangesTest(ToolTest):
    # What the list says, and the reference the program shows for it.
    RANGES = [("Proverbs 3:5-6", "Proverbs 3:5-6"),
              ("John 3:16-17", "John 3:16-17"),
              ("Romans 8:28-30", "Romans 8:28-30"),
              ("Gen 1:31-2:2", "Genesis 1:31-2:2"),
              # The King James Version opens Acts 2:37 and Genesis 2:4 with a paragraph sign.
              ("Acts 2:37-38", "Acts 2:37-38"),
              ("Genesis 2:4", "Genesis 2:4"),
              ("John 3:16", "John 3:16")]

    def test_ranges_keep_their_reference_and_their_text(self):
        listing = self.dir / "list.txt"
        listing.write_text("".join(f"{listed}\n" for listed, _ in self.RANGES), encoding="utf-8")
        folder = self.dir / "packages"
        folder.mkdir()
        package = folder / "VERSES.QDP"
        done = qdp("verses", listing, "--module", "KJV", "-o", package)
        self.assertEqual(done.returncode, 0, done.stderr)
        dump = qdp("dump", package)
        self.assertEqual(dump.returncode, 0, dump.stderr)
        refs = [line for line in dump.stdout.splitlines() if line.startswith("ref ")]
        self.assertIn("marker ~", dump.stdout.splitlines())
        for index, (listed, shown) in enumerate(self.RANGES):
            with self.subTest(listed):
                # The source of the day, and what the program loads for it.
                self.assertEqual(refs[index], f"ref - {shown}")
                today = qdp("today", "--dir", folder, "--date", f"2025-01-{index + 1:02}", "--method", "3")
                self.assertEqual(today.returncode, 0, today.stderr)
                title, line = today.stdout.splitlines()
                self.assertEqual(title, "Daily Verse (King James Version)")
                self.assertTrue(line.endswith(f" - {shown}"), line)
                text = line[:-len(f" - {shown}")]
                expected = shown_text(tomus_show(shown, "KJV"))
                self.assertEqual(words(text), words(expected))
                self.assertNotIn("\u00b6", text)
                self.assertNotIn("  ", text)
                self.assertEqual(text, text.strip())

    def test_a_reference_that_names_no_passage_is_refused_whole(self):
        listing = self.dir / "list.txt"
        listing.write_text("Proverbs 3:5-6\nProverbs 3:40-41\n", encoding="utf-8")
        done = qdp("verses", listing, "-o", self.dir / "VERSES.QDP")
        self.assertEqual(done.returncode, 1)
        self.assertRegex(done.stderr, rf"^qdp: {re.escape(str(listing))}:2: [^\n]+\n$")
        self.assertEqual(os.listdir(self.dir), ["list.txt"])


class MadeNamesTest(ToolTest):
    """A made plan names the plan and the Bible, in the module's language."""
    CASES = [
        ("KJV", "year", "Through the Bible in a Year (KJV)",
         "The Bible in a Year, from the King James Version (KJV). The whole Bible in 365 days, in the order of "
         "its books, whole chapters, days of even length.", "(day {} of 365)"),
        ("KJV", "nt", "Through the Bible: NT, Ps, Prov (KJV)",
         "New Testament, Psalms and Proverbs, from the King James Version (KJV). The New Testament, the Psalms "
         "and the Proverbs in 365 days, a part of each every day.", "(day {} of 365)"),
        ("RV1909", "year-two", "Through the Bible, Two a Day (RV1909)",
         "La Biblia en un a\u00f1o, ma\u00f1ana y noche, seg\u00fan la versi\u00f3n Reina Valera 1909 (RV1909). "
         "Toda la Biblia en 365 d\u00edas: el Antiguo Testamento por la ma\u00f1ana, el Nuevo Testamento y los "
         "Salmos por la noche.", "(d\u00eda {} de 365)"),
        ("RV1909", "psalms-proverbs", "Salmos y Proverbios del d\u00eda (RV1909)",
         "Salmos y Proverbios del d\u00eda, seg\u00fan la versi\u00f3n Reina Valera 1909 (RV1909). Cada mes "
         "seg\u00fan el calendario: el d\u00eda d, cinco salmos (d, d+30, d+60, d+90, d+120) y Proverbios d.",
         None),
    ]

    def test_title_description_and_days_name_the_plan_and_the_bible(self):
        for module, plan, title, description, day_of in self.CASES:
            with self.subTest(module=module, plan=plan):
                package = MadePackages.get(self, module, plan)
                layout, days = day_texts(package)
                self.assertEqual(layout.titles[0][0].decode("cp850"), title)
                self.assertEqual(layout.description().decode("cp850"), description)
                info = qdp("info", package)
                self.assertEqual(info.stdout, f"{title}: {description}\n")
                if day_of is None:
                    self.assertEqual(layout.marker, 0)
                    continue
                self.assertEqual(chr(layout.marker), "~")
                for day in (0, 59, 364):
                    self.assertTrue(days[day].endswith(b"~" + day_of.format(day + 1).encode("cp850")), days[day])

    def test_a_made_plan_is_shown_only_under_the_date_method(self):
        folder = self.dir / "packages"
        folder.mkdir()
        for name, (module, plan) in {"YEARRV.QDP": ("RV1909", "year-two"),
                                     "PSALMKJV.QDP": ("KJV", "psalms-proverbs")}.items():
            (folder / name).write_bytes(MadePackages.get(self, module, plan).read_bytes())
        for method in (0, 1, 2, 3):
            with self.subTest(method=method):
                done = qdp("today", "--dir", folder, "--date", "2025-03-01", "--method", str(method),
                           "--plan-offset", "0")
                self.assertEqual(done.returncode, 0, done.stderr)
                titles = done.stdout.splitlines()[0::2]
                expected = ["Psalms and Proverbs for the Day (KJV)"]
                if method == 3:
                    expected.insert(0, "Through the Bible, Two a Day (RV1909)")
                self.assertEqual(sorted(titles), sorted(expected))
                if method == 3:
                    reading = done.stdout.splitlines()[titles.index(expected[0]) * 2 + 1]
                    self.assertRegex(reading, r"^Morning: .+ / Evening: .+ \(d\u00eda 60 de 365\)$")


class FailureTest(ToolTest):
    def test_failures_say_what_is_wrong_and_write_nothing(self):
        cases = [
            (["make", "month", "-o", "X.QDP"], "qdp: unknown plan 'month' ('qdp plans' lists them)\n"),
            (["make", "year", "--module", "NoSuchBible", "-o", "X.QDP"],
             "qdp: unknown module 'NoSuchBible' (install the SWORD module NoSuchBible (for example with "
             "installmgr), or apt install sword-text-kjv)\n"),
            (["verses", "missing.txt", "-o", "X.QDP"], None),
            (["make", "year", "-o", "no/such/folder/X.QDP"], None),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                done = subprocess.run([str(QDP), *args], capture_output=True, text=True, env=ENV,
                                      cwd=self.dir, timeout=900)
                self.assertEqual(done.returncode, 1, done.stderr)
                if message:
                    self.assertEqual(done.stderr, message)
                else:
                    self.assertRegex(done.stderr, r"^qdp: [^\n]+\n$")
                self.assertEqual([p for p in os.listdir(self.dir) if p != "no"], [])

    def test_usage_errors(self):
        for args in (["make"], ["make", "year"], ["make", "year", "nt", "-o", "X.QDP"], ["verses", "-o", "X.QDP"],
                     ["make", "year", "--colour", "-o", "X.QDP"]):
            with self.subTest(args=args):
                done = qdp(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn("Try 'qdp", done.stderr)


class ProgressTest(ToolTest):
    def test_progress_lines_for_programs(self):
        done = qdp("make", "psalms-proverbs", "--progress", "-o", self.dir / "PP.QDP")
        self.assertEqual(done.returncode, 0, done.stderr)
        steps = [tuple(map(int, re.match(r"^progress (\d+) (\d+)$", line).groups()))
                 for line in done.stdout.splitlines()]
        total = steps[0][1]
        self.assertEqual(steps[0], (0, total))
        self.assertEqual(steps[-1], (total, total))
        self.assertTrue(all(t == total for _, t in steps))
        self.assertEqual([d for d, _ in steps], sorted(d for d, _ in steps))
        self.assertGreater(len(steps), 10)
        # A step per book of the King James versification, and the package.
        self.assertEqual(total, 66 + 1)

    def test_the_last_step_only_once_the_package_is_in_place(self):
        missing = self.dir / "gone" / "PP.QDP"
        done = qdp("make", "psalms-proverbs", "--progress", "-o", missing)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertFalse(missing.exists())
        steps = done.stdout.splitlines()
        self.assertTrue(steps, "no progress before the write")
        self.assertEqual(steps[-1], "progress 66 67")
        self.assertRegex(done.stderr, r"^qdp: .*gone/PP\.QDP")

    def test_a_bar_on_a_terminal_with_text_only(self):
        for text in (True, False):
            with self.subTest(text=text):
                primary, secondary = pty.openpty()
                args = ["make", "psalms-proverbs", *(["--text"] if text else []), "-o", str(self.dir / "PP.QDP")]
                process = subprocess.Popen([str(QDP), *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                           stderr=secondary, env=ENV)
                os.close(secondary)
                shown = b""
                while True:
                    try:
                        chunk = os.read(primary, 4096)
                    except OSError:
                        break
                    if not chunk:
                        break
                    shown += chunk
                os.close(primary)
                self.assertEqual(process.wait(timeout=900), 0, shown)
                self.assertEqual(process.stdout.read(), b"")
                process.stdout.close()
                if text:
                    self.assertIn(b"100%", shown)
                    self.assertIn(b"\r", shown)
                else:
                    self.assertNotIn(b"%", shown)


class HelpTest(ToolTest):
    def test_each_command_has_its_help_and_the_tool_names_them(self):
        for command in ("plans", "make", "verses", "modules"):
            with self.subTest(command):
                done = qdp(command, "--help")
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertTrue(done.stdout.startswith(f"Usage: qdp {command}"), done.stdout)
                self.assertIn(f"\n  {command} ", qdp("--help").stdout)


def listing(output, item_pattern):
    """The items of a listing with the lines "  - KEY: VALUE" under each:
    [(match groups, {key: value})]. Every line is one or the other."""
    items = []
    for line in output.splitlines():
        attribute = re.match(r"^  - ([a-z]+): (.+)$", line)
        if attribute:
            items[-1][1][attribute[1]] = attribute[2]
            continue
        item = re.match(item_pattern, line)
        assert item, line
        items.append((item.groups(), {}))
    return items


class ListsTest(ToolTest):
    def test_plans_lists_the_catalogue_with_names(self):
        done = qdp("plans")
        self.assertEqual(done.returncode, 0)
        plans = [(groups[0], int(groups[1]), attributes)
                 for groups, attributes in listing(done.stdout, r"^([a-z0-9-]+) +(\d+)  (\S.*)$")]
        self.assertEqual([(plan, days) for plan, days, _ in plans],
                         [("year", 365), ("year-two", 365), ("nt", 365), ("psalms-proverbs", 366)])
        self.assertEqual([attributes.get("name") for _, _, attributes in plans],
                         ["The Bible in a Year", "The Bible in a Year, Morning and Evening",
                          "New Testament, Psalms and Proverbs", "Psalms and Proverbs for the Day"])
        self.assertEqual([attributes.get("deuterocanon") for _, _, attributes in plans], ["yes", "yes", None, None])
        # Each id is what make takes.
        for plan, _, _ in plans:
            refused = qdp("make", plan, "--module", "NoSuchBible", "-o", self.dir / "X.QDP")
            self.assertTrue(refused.stderr.startswith("qdp: unknown module"), (plan, refused.stderr))

    def test_modules_lists_the_installed_bibles(self):
        done = qdp("modules")
        self.assertEqual(done.returncode, 0, done.stderr)
        modules = listing(done.stdout, r"^(\S+) (\S+) (.+)$")
        rows = [groups for groups, _ in modules]
        abbreviations = [abbreviation for _, abbreviation, _ in rows]
        for module in MODULES:
            self.assertIn(module, abbreviations)
        self.assertIn(("engKJV2006eb", "KJV", "King James Version"), rows)
        deuterocanon = {groups[1]: attributes.get("deuterocanon") for groups, attributes in modules}
        self.assertIsNone(deuterocanon["KJV"])
        self.assertIsNone(deuterocanon["RV1909"])
        self.assertIn("Tobit", deuterocanon["WEB"].split(", "))

    def test_the_deuterocanon_listed_is_what_the_plans_read(self):
        """Every book the WEB module's line names is read by the plans marked
        for it (year-two: in the mornings), and by no other plan."""
        done = qdp("modules")
        books = [attributes["deuterocanon"].split(", ")
                 for groups, attributes in listing(done.stdout, r"^(\S+) (\S+) (.+)$") if groups[1] == "WEB"][0]
        self.assertGreater(len(books), 3)
        for plan, reads in (("year-two", True), ("nt", False)):
            text = "\n".join(day.decode("cp850") for day in day_texts(MadePackages.get(self, "WEB", plan))[1])
            for book in books:
                with self.subTest(plan=plan, book=book):
                    self.assertEqual(re.search(rf"(^|[:;,/] ?){re.escape(book)} \d", text, re.M) is not None, reads)

    def test_modules_of_the_working_folder_are_not_read(self):
        # A folder someone else prepared names a module of its own; only a
        # SWORD_PATH that names the folder on purpose makes qdp read it.
        conf = pathlib.Path("/usr/share/sword/mods.d/engKJV2006eb.conf").read_text(encoding="utf-8")
        conf = conf.replace("[engKJV2006eb]", "[Planted]", 1)
        conf = re.sub(r"(?m)^DataPath=\./", "DataPath=/usr/share/sword/", conf)
        with tempfile.TemporaryDirectory(prefix="qdp-planted-") as folder:
            (pathlib.Path(folder) / "mods.d").mkdir()
            (pathlib.Path(folder) / "mods.d" / "planted.conf").write_text(conf, encoding="utf-8")
            for env, listed in ((ENV, False), (dict(ENV, SWORD_PATH="."), True)):
                done = subprocess.run([str(QDP), "modules"], capture_output=True, env=env, cwd=folder, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
                names = [line.split()[0] for line in done.stdout.splitlines()]
                self.assertEqual("Planted" in names, listed, env.get("SWORD_PATH"))


if __name__ == "__main__":
    main()
