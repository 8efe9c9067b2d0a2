# SPDX-License-Identifier: GPL-2.0-or-later
"""qdp today: the lines QUILLDAY.TXT would hold, from the program's load."""
import os

from qdp_support import DAYS, ToolTest, long, main, profile_bytes, run_qdp, short, source_text

NO_PACKAGE = "No package files were found in the current directory."


def numbered_days(count, lines):
    """Days 1 to count, each with lines(n) for day n."""
    return [lines(n) for n in range(1, count + 1)]


# The fixture packages. Day n of each says n, so an output line tells which
# slot (n - 1) was read.
PACKAGES = {
    "PLAN.QDP": source_text(
        ["marker ~", "title Through the Bible in a Year", "description A plan."],
        numbered_days(365, lambda n: [f"text Morning: Genesis {n} / Evening: Matthew {n}", f"ref (day {n})"]),
        plan=True),
    "QUIZ.QDP": source_text(
        ["marker \\", "title Daily Bible Quiz", "description Questions."],
        numbered_days(DAYS, lambda n: [f"text Question {n}", f"ref answer{n} (John {n}:1)"])),
    "SEVEN.QDP": source_text(
        ["marker none"] + [f"title T{t}" for t in range(7)] + ["description Seven titles."],
        numbered_days(DAYS, lambda n: [f"text Seven {n} caf\u00e9"])),
    "VERSE.QDP": source_text(
        ["marker -", "title Daily Verse (King James Version)", "description Verses."],
        numbered_days(DAYS, lambda n: [f"text Verse {n}", f"ref Book {n}:1"])),
    # Never contributes: every day is empty.
    "EMPTY.QDP": source_text(["marker ~", "title Empty", "description Nothing."], []),
}


def lines_for(slot, plan_slot=None):
    """The expected text-file lines: the plan's (when shown), then the
    others in name order, with each package's marker rule."""
    day = slot + 1
    lines = []
    if plan_slot is not None:
        lines += ["Through the Bible in a Year",
                  f"Morning: Genesis {plan_slot + 1} / Evening: Matthew {plan_slot + 1} (day {plan_slot + 1})"]
    lines += ["Daily Bible Quiz", f"Question {day} answer{day} (John {day}:1)",
              f"T{slot % 7}", f"Seven {day} caf\u00e9",
              "Daily Verse (King James Version)", f"Verse {day} - Book {day}:1"]
    return "\n".join(lines) + "\n"


def settings_profile(**values):
    """QUILLDAY.INI with the given keys: QuoteMethod 4 bytes, the rest 2."""
    keys = [(key, long(value) if key == "QuoteMethod" else short(value)) for key, value in values.items()]
    return profile_bytes([("Quillday", keys)])


class TodayTest(ToolTest):
    def setUp(self):
        super().setUp()
        self.packages = self.dir / "packages"
        self.packages.mkdir()
        for name, text in PACKAGES.items():
            self.build(text, name)
            os.replace(self.dir / name, self.packages / name)
        (self.packages / "OLD.OFF").write_bytes((self.packages / "VERSE.QDP").read_bytes())
        self.user_ini = self.dir / "OS2.INI"
        self.env = dict(os.environ, USER_INI=str(self.user_ini), SYSTEM_INI=str(self.dir / "none.ini"), TZ="UTC")

    def today(self, *args, cwd=None):
        return run_qdp("today", *args, cwd=cwd, env=self.env)

    def snapshot(self):
        return {path.name: path.read_bytes() for path in self.packages.iterdir()}

    def assert_lines(self, args, expected):
        before = self.snapshot()
        done = self.today("--dir", self.packages, *args)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertEqual(done.stdout, expected)
        self.assertEqual(self.snapshot(), before, "today wrote into the directory")

    def test_date_method(self):
        cases = {
            # name: (arguments, slot, plan slot)
            "march_1_of_a_leap_year": (["--date", "2024-03-01"], 59, 59),
            "march_1_of_a_common_year": (["--date", "2023-03-01"], 59, 59),
            "february_29_reads_day_366_and_the_plan_of_february_28": (["--date", "2024-02-29"], 365, 58),
            "december_31_of_a_leap_year": (["--date", "2024-12-31"], 364, 364),
            "year_1900_is_a_common_year": (["--date", "1900-03-01"], 59, 59),
            "year_2000_is_a_leap_year": (["--date", "2000-02-29"], 365, 58),
            "february_28_of_2028": (["--date", "2028-02-28"], 58, 58),
            "february_29_of_2028": (["--date", "2028-02-29"], 365, 58),
            "march_1_of_2028": (["--date", "2028-03-01"], 59, 59),
            "february_29_of_2028_a_day_back": (["--date", "2028-02-29", "--offset", "-1"], 58, 58),
            "february_29_of_2028_a_day_forward": (["--date", "2028-02-29", "--offset", "1"], 59, 59),
            "year_2100_is_a_common_year": (["--date", "2100-03-01"], 59, 59),
            "february_28_of_2100": (["--date", "2100-02-28"], 58, 58),
            "march_2_of_2028_two_days_back_is_february_29": (["--date", "2028-03-02", "--offset", "-2"], 365, 58),
            "march_2_of_2028_three_days_back_is_february_28": (["--date", "2028-03-02", "--offset", "-3"], 58, 58),
            "december_31_and_a_day_forward": (["--date", "2023-12-31", "--offset", "1"], 0, 0),
            "december_31_and_two_days_forward": (["--date", "2023-12-31", "--offset", "2"], 1, 1),
            "january_1_and_a_day_back": (["--date", "2023-01-01", "--offset", "-1"], 364, 364),
            "plan_started_20_days_after_day_10": (["--date", "2023-01-11", "--plan-offset", "20"], 10, 355),
            "plan_started_on_the_day": (["--date", "2023-01-21", "--plan-offset", "20"], 20, 0),
        }
        for name, (args, slot, plan_slot) in cases.items():
            with self.subTest(name):
                self.assert_lines(["--method", "3", *args], lines_for(slot, plan_slot))

    def test_a_day_step_shows_what_the_date_stepped_to_shows(self):
        cases = [
            # (date, offset, the date it reaches)
            ("2026-12-31", 1, "2027-01-01"),
            ("2026-12-31", 2, "2027-01-02"),
            ("2027-01-01", -1, "2026-12-31"),
            ("2027-12-31", 1, "2028-01-01"),
            ("2029-01-01", -1, "2028-12-31"),
            ("2028-03-02", -2, "2028-02-29"),
            ("2028-03-02", -3, "2028-02-28"),
            ("2028-02-28", 1, "2028-02-29"),
            ("2028-02-28", 2, "2028-03-01"),
            ("2000-03-01", -1, "2000-02-29"),
            ("2100-03-01", -1, "2100-02-28"),
            ("1900-02-28", 1, "1900-03-01"),
            ("2026-06-15", 400, "2027-07-20"),
        ]
        for method in ("0", "3"):
            for date, offset, reached in cases:
                with self.subTest(method=method, date=date, offset=offset):
                    stepped = self.today("--dir", self.packages, "--method", method, "--plan-offset", "10",
                                         "--date", date, "--offset", str(offset))
                    direct = self.today("--dir", self.packages, "--method", method, "--plan-offset", "10",
                                        "--date", reached)
                    self.assertEqual((stepped.returncode, stepped.stderr), (0, ""))
                    self.assertEqual((direct.returncode, direct.stderr), (0, ""))
                    self.assertEqual(stepped.stdout, direct.stdout)

    def test_february_29_without_a_reading_of_its_own_shows_february_28(self):
        # Only the plan and a verse package whose day 366 is empty; the plan
        # started on December 1 (slot 334).
        for name in ("QUIZ.QDP", "SEVEN.QDP"):
            (self.packages / name).unlink()
        verse = source_text(["marker -", "title Daily Verse (King James Version)", "description Verses."],
                            numbered_days(365, lambda n: [f"text Verse {n}", f"ref Book {n}:1"]) + [[]])
        self.build(verse, "VERSE.QDP")
        os.replace(self.dir / "VERSE.QDP", self.packages / "VERSE.QDP")

        def lines(plan_day, verse_day):
            return "\n".join([
                "Through the Bible in a Year",
                f"Morning: Genesis {plan_day} / Evening: Matthew {plan_day} (day {plan_day})",
                "Daily Verse (King James Version)", f"Verse {verse_day} - Book {verse_day}:1"]) + "\n"
        cases = {
            # name: (date, offset, lines)
            "february_28": ("2028-02-28", 0, lines(90, 59)),
            "february_29": ("2028-02-29", 0, lines(90, 59)),
            "march_1": ("2028-03-01", 0, lines(91, 60)),
            "february_29_from_march_2": ("2028-03-02", -2, lines(90, 59)),
            "february_29_from_february_27": ("2028-02-27", 2, lines(90, 59)),
        }
        for name, (date, offset, expected) in cases.items():
            with self.subTest(name):
                self.assert_lines(["--method", "3", "--plan-offset", "334", "--date", date, "--offset", str(offset)],
                                  expected)

    def test_other_methods_show_no_reading_plan(self):
        self.assert_lines(["--method", "0", "--date", "2024-03-01"], lines_for(59))
        done = self.today("--dir", self.packages, "--method", "1")
        shown = done.stdout.splitlines()
        self.assertEqual(len(shown), 6, done.stdout)
        day = int(shown[1].split()[1])
        self.assertEqual(done.stdout, lines_for(day - 1))

    def test_incremental_method_shows_the_stored_counter_without_advancing_it(self):
        cases = {
            # name: (stored IncrementNum or None, arguments, slot)
            "no_counter_yet": (None, [], 0),
            "counter_10": (10, [], 10),
            "counter_10_two_days_forward": (10, ["--offset", "2"], 12),
            "counter_10_a_day_back": (10, ["--offset", "-1"], 9),
            "counter_365": (365, [], 365),
            "counter_365_a_day_forward": (365, ["--offset", "1"], 0),
            "counter_400_from_elsewhere": (400, [], 34),
            "counter_minus_1_from_elsewhere": (-1, [], 365),
        }
        for name, (stored, args, slot) in cases.items():
            with self.subTest(name):
                if stored is None:
                    self.user_ini.unlink(missing_ok=True)
                else:
                    self.user_ini.write_bytes(
                        profile_bytes([("Quillday", [("IncrementNum", short(stored))])]))
                before = self.user_ini.read_bytes() if self.user_ini.exists() else None
                self.assert_lines(["--method", "2", *args], lines_for(slot))
                after = self.user_ini.read_bytes() if self.user_ini.exists() else None
                self.assertEqual(after, before, "the user profile changed")

    def test_settings_come_from_the_directory_profile(self):
        cases = {
            # name: (profile keys, arguments, slot, plan slot)
            "date_method_and_plan_offset": (dict(QuoteMethod=3, PlanOffset=20), [], 10, 355),
            "plan_offset_out_of_range_counts_as_0": (dict(QuoteMethod=3, PlanOffset=400), [], 10, 10),
            "damaged_method_keeps_slot_0": (dict(QuoteMethod=7), [], 0, None),
            "given_method_wins": (dict(QuoteMethod=3, PlanOffset=20), ["--method", "0"], 10, None),
            "given_plan_offset_wins": (dict(QuoteMethod=3, PlanOffset=20), ["--plan-offset", "5"], 10, 5),
        }
        profile = self.packages / "QUILLDAY.INI"
        for name, (keys, args, slot, plan_slot) in cases.items():
            with self.subTest(name):
                profile.write_bytes(settings_profile(**keys))
                self.assert_lines(["--date", "2023-01-11", *args], lines_for(slot, plan_slot))

    def test_current_directory_and_clock_by_default(self):
        import datetime
        def today_slot():
            date = datetime.datetime.now(datetime.timezone.utc).date()
            day = date.timetuple().tm_yday - 1
            leap = date.year % 4 == 0 and (date.year % 100 != 0 or date.year % 400 == 0)
            return 365 if leap and day == 59 else day - 1 if leap and day > 59 else day
        before = today_slot()
        done = self.today(cwd=self.packages)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(done.stdout, {lines_for(before), lines_for(today_slot())})
        self.assertFalse((self.packages / "QUILLDAY.TXT").exists())
        self.assertFalse((self.packages / "QUILLDAY.INI").exists())
        self.assertFalse(self.user_ini.exists())

    def test_no_package_gives_the_program_message(self):
        empty = self.dir / "empty"
        empty.mkdir()
        (empty / "ONLY.OFF").write_bytes((self.packages / "VERSE.QDP").read_bytes())
        done = self.today("--dir", empty, "--method", "2")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "")
        self.assertIn(NO_PACKAGE, done.stderr)
        self.assertIn("Uh oh...", done.stderr)
        self.assertEqual(sorted(p.name for p in empty.iterdir()), ["ONLY.OFF"])
        self.assertFalse(self.user_ini.exists())

    def test_day_of_only_a_reference_still_writes_its_lines(self):
        alone = self.dir / "alone"
        alone.mkdir()
        self.build(source_text(["marker ~", "title Alone", "description One."], [["ref John 3:16"]]), "ALONE.QDP")
        os.replace(self.dir / "ALONE.QDP", alone / "ALONE.QDP")
        done = self.today("--dir", alone, "--date", "2023-01-01")
        self.assertEqual(done.stdout, "Alone\n John 3:16\n")


if __name__ == "__main__":
    main()
