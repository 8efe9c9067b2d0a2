# SPDX-License-Identifier: GPL-2.0-or-later
"""The sample packages: built from their committed sources by the committed
generator, and usable with the program's rules (reading plan, quiz answers,
concordance references)."""
import datetime
import filecmp
import os
import re
import shutil
import subprocess
import sys

from qdp_support import BUILD, DAYS, QDP, SAMPLES, ToolTest, main, run_qdp
from fixtures import read_profile  # noqa: E402,I100  (on the path qdp_support sets)

sys.path.insert(0, str(SAMPLES / "generator"))
sys.path.insert(0, str(SAMPLES))
import make_references  # noqa: E402  (the charts and the plan month by month)
import make_samples  # noqa: E402  (the generator's book list and KJV reader)

PACKAGES = ["DAYVERSE.QDP", "PROVERBS.QDP", "QUIZ.QDP", "YEARPLAN.QDP", "PSALMS.OFF"]
BOOK = "(?:" + "|".join(map(re.escape, make_samples.BOOKS + ["Psalm"])) + ")"


def dumped(package):
    """The package's source as qdp dump writes it: header lines and days."""
    done = run_qdp("dump", SAMPLES / package)
    assert done.returncode == 0, done.stderr
    header, days, current = [], {}, None
    for line in done.stdout.splitlines():
        directive, _, value = line.partition(" ")
        if directive == "day":
            current = days.setdefault(int(value.split()[0]), {})
        elif directive in ("text", "ref") and current is not None:
            current[directive] = value
        elif line:
            header.append((directive, value))
    return header, days


def concordance_reference(text):
    """What the concordance link sends: cut at the last comma, then at the last hyphen."""
    return text.rsplit(",", 1)[0].rsplit("-", 1)[0]


class CommittedTest(ToolTest):
    def test_sources_build_into_the_committed_packages(self):
        for package in PACKAGES:
            with self.subTest(package):
                built = self.dir / package
                done = run_qdp("build", SAMPLES / "sources" / (package.split(".")[0] + ".txt"), "-o", built)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(built.read_bytes(), (SAMPLES / package).read_bytes())

    def test_generator_gives_the_same_bytes_again(self):
        copy = self.dir / "samples"
        shutil.copytree(SAMPLES / "generator", copy / "generator",
                        ignore=shutil.ignore_patterns("__pycache__"))
        subprocess.run([sys.executable, copy / "generator" / "make_samples.py", QDP], check=True, timeout=300)
        for package in PACKAGES + ["QUILLDAY.INI"]:
            self.assertTrue(filecmp.cmp(copy / package, SAMPLES / package, shallow=False), package)
        for source in (SAMPLES / "sources").iterdir():
            self.assertTrue(filecmp.cmp(copy / "sources" / source.name, source, shallow=False), source.name)

    def test_names_are_upper_case_8_3(self):
        found = sorted(p.name for p in SAMPLES.iterdir() if p.suffix in (".QDP", ".OFF"))
        self.assertEqual(found, sorted(PACKAGES))
        for name in found:
            self.assertRegex(name, r"^[A-Z0-9]{1,8}\.(QDP|OFF)$")


class PackageTest(ToolTest):
    def test_every_package_has_a_real_description(self):
        for package in PACKAGES:
            with self.subTest(package):
                description = dict(dumped(package)[0])["description"]
                self.assertGreater(len(description.split()), 8)

    def test_daily_verse(self):
        header, days = dumped("DAYVERSE.QDP")
        self.assertIn("King James Version", dict(header)["title"])
        self.assertEqual(dict(header)["marker"], "-")
        bible = make_samples.Bible()
        references = [days[n]["ref"] for n in range(1, DAYS + 1)]
        self.assertEqual(len(set(references)), DAYS)
        for n in range(1, DAYS + 1):
            self.assertRegex(references[n - 1], rf"^{BOOK} \d+:\d+$")
            self.assertEqual(days[n]["text"], bible.verse(references[n - 1]))

    def test_quiz_answers_and_their_references(self):
        header, days = dumped("QUIZ.QDP")
        self.assertIn("Bible Quiz", dict(header)["title"])
        self.assertEqual(dict(header)["marker"], "\\")
        bible = make_samples.Bible()
        for n in range(1, DAYS + 1):
            match = re.fullmatch(rf"([A-Za-z]+) \(({BOOK} \d+:\d+)\)", days[n]["ref"])
            self.assertIsNotNone(match, days[n]["ref"])
            question = days[n]["text"].removeprefix("Fill in the blank: ")
            self.assertEqual(question.replace("__________", match[1], 1), bible.verse(match[2]))

    def test_proverbs_take_seven_titles_in_turn(self):
        header, days = dumped("PROVERBS.QDP")
        self.assertEqual(len([value for directive, value in header if directive == "title"]), 7)
        self.assertEqual(dict(header)["marker"], "~")
        self.assertEqual(len(days), DAYS)

    def test_disabled_package_has_no_reference(self):
        header, days = dumped("PSALMS.OFF")
        self.assertEqual(dict(header)["marker"], "none")
        self.assertFalse(any("ref" in day for day in days.values()))

    def test_reading_plan_covers_the_bible_once(self):
        header, days = dumped("YEARPLAN.QDP")
        self.assertTrue(dict(header)["title"].startswith("Through the Bible"))
        self.assertEqual(sorted(days), list(range(1, 366)))
        read = []
        for n in range(1, 366):
            match = re.fullmatch(r"Morning: (.+) / Evening: (.+)", days[n]["text"])
            self.assertIsNotNone(match, days[n]["text"])
            for part in match.groups():
                self.assertRegex(concordance_reference(part), rf"^{BOOK} \d+$")
                read += chapters_of(part)
        bible = make_samples.Bible()
        expected = [(make_samples.BOOKS[book], chapter) for book, chapter in bible.verse_counts]
        self.assertEqual(sorted(read), sorted(expected))


def chapters_of(reading):
    """("Genesis", 50), ("Exodus", 1), ("Exodus", 2) for "Genesis 50, Exodus 1-2"."""
    chapters = []
    for part in reading.split(", "):
        book, numbers = part.rsplit(" ", 1)
        first, _, last = numbers.partition("-")
        book = "Psalms" if book == "Psalm" else book
        chapters += [(book, chapter) for chapter in range(int(first), int(last or first) + 1)]
    return chapters


class SettingsTest(ToolTest):
    def test_sample_settings_choose_the_date_method_alone(self):
        self.assertEqual(read_profile(SAMPLES / "QUILLDAY.INI"), {"Quillday": {"QuoteMethod": (3).to_bytes(4, "little")}})

    def test_sample_settings_show_the_plan_from_1_january(self):
        env = dict(os.environ, USER_INI=str(self.dir / "user.ini"), SYSTEM_INI=str(self.dir / "none"))
        done = run_qdp("today", "--dir", SAMPLES, "--date", "2025-03-01", env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Through the Bible in a Year", done.stdout.splitlines())
        self.assertTrue(done.stdout.splitlines()[-1].endswith(" (day 60 of 365)"), done.stdout)


def plan_line(date):
    """The chapters of the sample plan's reading on a date (Date method,
    start day 1 January): (mornings, evenings), each a list of (book, chapter)."""
    done = run_qdp("today", "--dir", SAMPLES, "--date", date.isoformat(), "--method", "3", "--plan-offset", "0")
    lines = done.stdout.splitlines()
    text = lines[lines.index("Through the Bible in a Year") + 1]
    match = re.fullmatch(r"Morning: (.+) / Evening: (.+) \(day \d+ of 365\)", text)
    return chapters_of(match.group(1)), chapters_of(match.group(2))


class ChartTest(ToolTest):
    def test_plan_chart_months_match_the_package(self):
        rows = make_references.month_plan(make_samples.Bible())
        self.assertEqual([row[0] for row in rows], [name for name, _ in make_references.MONTHS])
        named = lambda chapter: (make_samples.BOOKS[chapter[0]], chapter[1])  # noqa: E731
        for month, (name, mornings, evenings) in enumerate(rows, start=1):
            with self.subTest(name):
                first = datetime.date(2025, month, 1)
                last = datetime.date(2025 + month // 12, month % 12 + 1, 1) - datetime.timedelta(days=1)
                first_mornings, first_evenings = plan_line(first)
                last_mornings, last_evenings = plan_line(last)
                self.assertEqual((named(mornings[0]), named(mornings[1])), (first_mornings[0], last_mornings[-1]))
                self.assertEqual((named(evenings[0]), named(evenings[1])), (first_evenings[0], last_evenings[-1]))

    def test_december_reads_the_end_of_the_prophets_and_the_psalms(self):
        name, mornings, evenings = make_references.month_plan(make_samples.Bible())[11]
        self.assertEqual(name, "Dec")
        self.assertEqual(make_samples.BOOKS[mornings[1][0]], "Malachi")
        self.assertEqual([make_samples.BOOKS[book] for book, _ in evenings], ["Psalms", "Psalms"])

    def test_modules_hold_the_charts_drawn_from_the_plan(self):
        make_references.books_chart(str(self.dir / "books.png"))
        make_references.plan_chart(str(self.dir / "yearplan.png"), make_references.month_plan(make_samples.Bible()))
        make_references.build_modules(str(BUILD / "tools" / "resmod" / "resmod"), str(self.dir), str(self.dir))
        for module, _, picture in make_references.MODULES:
            with self.subTest(module):
                self.assertTrue(filecmp.cmp(self.dir / picture, SAMPLES / picture, shallow=False), picture)
                self.assertTrue(filecmp.cmp(self.dir / module, SAMPLES / module, shallow=False), module)


class TodayTest(ToolTest):
    def test_christmas_under_the_date_method(self):
        env = dict(os.environ, USER_INI=str(self.dir / "user.ini"), SYSTEM_INI=str(self.dir / "none"))
        done = run_qdp("today", "--dir", SAMPLES, "--date", "2024-12-25", "--method", "3", env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0:2], ["Daily Verse (King James Version)", "For unto you is born this day in the "
                                      "city of David a Saviour, which is Christ the Lord. - Luke 2:11"])
        self.assertEqual(lines[2], "Wisdom for Today")  # slot 358, title 358 mod 7 = 1
        self.assertEqual(lines[4], "Daily Bible Quiz")
        self.assertEqual(lines[6], "Through the Bible in a Year")
        self.assertTrue(lines[7].endswith(" (day 359 of 365)"))
        self.assertEqual(len(lines), 8)


if __name__ == "__main__":
    main()
