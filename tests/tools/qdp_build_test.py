"""qdp build: the bytes a source gives, its errors and its warnings."""
import os
import re
import time

from qdp_support import (DAYS, SOURCE, Layout, ToolTest, main, run_qdp, simple_header, source_text)


def one_day(lines, header=None, plan=False):
    """A source whose day 1 has the given lines and every other day "x"."""
    days = [lines] + [["text x"]] * (DAYS - 1)
    return source_text(header or simple_header(), days, plan)


class LayoutTest(ToolTest):
    def test_header_fields_lie_where_the_layout_puts_them(self):
        header = ["format 12", "reserved 0A FF", "marker ~", "title Proverbs", "title-fill 41 42",
                  "title Second", "description A proverb a day.", "spare-offsets 1 2 4294967295"]
        layout = self.layout_of(one_day(["text Blessed are the meek", "ref Matt 5:5"], header))
        self.assertEqual(layout.format, 12)
        self.assertEqual(layout.reserved, b"\x0a\xff")
        self.assertEqual(layout.title_count, 2)
        self.assertEqual(layout.titles[0], (b"Proverbs", b"AB" + bytes(30)))
        self.assertEqual(layout.titles[1], (b"Second", bytes(34)))
        self.assertEqual(layout.marker, ord("~"))
        self.assertEqual(layout.first_slot, 4 + 2 * 41 + 1 + 1480)
        self.assertEqual(layout.table[0], layout.first_slot)
        self.assertEqual(layout.table[367:], (1, 2, 4294967295))
        self.assertEqual(layout.description(), b"A proverb a day.")
        self.assertEqual(len(layout.data), layout.table[DAYS] + 1 + len(b"A proverb a day."))

    def test_days_are_stored_in_slot_order_one_after_another(self):
        days = [[f"text Day {n}"] for n in range(1, DAYS + 1)]
        layout = self.layout_of(source_text(simple_header("none"), days))
        for slot in (0, 1, 364, 365):
            self.assertEqual(layout.records(slot), [f"Day {slot + 1}".encode()])
            self.assertEqual(layout.table[slot + 1], layout.table[slot] + 1 + len(f"Day {slot + 1}"))

    def test_day_records(self):
        long_text = "a" * 300
        cases = {
            # name: (day lines, marker, records of day 1)
            "marker_joins_text_and_reference": (["text Blessed are the meek", "ref Matt 5:5"], "~",
                                                [b"Blessed are the meek~Matt 5:5"]),
            "dash_marker_as_stored": (["text The LORD is my shepherd", "ref Ps 23:1"], "-",
                                      [b"The LORD is my shepherd-Ps 23:1"]),
            "backslash_marker": (["text Who built the ark?", "ref Noah (Genesis 6:14)"], "\\",
                                 [b"Who built the ark?\\Noah (Genesis 6:14)"]),
            "text_lines_join_with_one_space": (["text one", "text two  three"], "none",
                                               [b"one two  three"]),
            "long_text_splits_at_255": ([f"text {long_text}", "ref Gen 1:1"], "~",
                                        [b"a" * 255, b"a" * 45 + b"~Gen 1:1"]),
            "forced_boundaries": (["text one\\|two", "ref \\|Gen 1:1"], "~",
                                  [b"one", b"two~", b"Gen 1:1"]),
            "boundaries_in_a_row_give_an_empty_record": (["text a\\|\\|b"], "none", [b"a", b"", b"b"]),
            "empty_first_record": (["text \\|later"], "none", [b"", b"later"]),
            "escapes": (["text \\x20caf\u00e9 \\\\ \\x0D\\x0A\\x20"], "none",
                        [b" caf\x82 \\ \r\n "]),
            "day_without_lines_is_one_empty_record": ([], "~", [b""]),
            "empty_reference_keeps_the_marker": (["text Selah", "ref"], "~", [b"Selah~"]),
        }
        for name, (lines, marker, records) in cases.items():
            with self.subTest(name):
                layout = self.layout_of(one_day(lines, simple_header(marker)))
                self.assertEqual(layout.records(0), records)

    def test_day_given_by_date(self):
        days = [[f"text n{n}"] for n in range(1, DAYS + 1)]
        text = source_text(simple_header("none"), days).replace("day 359\n", "day Dec 25\n")
        text = text.replace("day 60\n", "day march 1\n").replace("day 366\n", "day Feb 29\n")
        layout = self.layout_of(text)
        self.assertEqual(layout.records(358), [b"n359"])
        self.assertEqual(layout.records(59), [b"n60"])
        self.assertEqual(layout.records(365), [b"n366"])

    def test_day_range_gives_its_lines_to_every_day(self):
        text = "\n".join(simple_header() + ["day 1", "text first", "ref Gen 1:1", "day 2-365",
                                              "text same", "ref Ps 1:1", "day 366"]) + "\n"
        layout = self.layout_of(text)
        self.assertEqual(layout.records(0), [b"first~Gen 1:1"])
        for slot in (1, 200, 364):
            self.assertEqual(layout.records(slot), [b"same~Ps 1:1"])
        self.assertEqual(layout.records(365), [b""])

    def test_reading_plan_may_leave_out_day_366(self):
        header = simple_header("~", ["Through the Bible in a Year"])
        layout = self.layout_of(source_text(header, [["text Morning: Genesis 1"]] * 365, plan=True))
        self.assertEqual(layout.records(365), [b""])
        self.assertEqual(layout.records(364), [b"Morning: Genesis 1"])

    def test_limits_that_are_just_kept(self):
        cases = {
            "title_of_40": (simple_header("~", ["t" * 40]), ["text x"]),
            "seven_titles": (simple_header("~", [f"T{n}" for n in range(7)]), ["text x"]),
            "description_of_255": (simple_header(description="d" * 255), ["text x"]),
            "tilde_reference_of_255": (simple_header("~"), ["text x", "ref " + "r" * 255]),
            "dash_reference_of_253": (simple_header("-"), ["text x", "ref " + "r" * 253]),
            "marker_in_the_record_before_the_last": (
                simple_header("~"), ["text " + "a" * 250, "ref " + "r" * 200]),
        }
        for name, (header, lines) in cases.items():
            with self.subTest(name):
                done, _ = self.build(one_day(lines, header))
                self.assertEqual(done.stderr, "")


class ReferenceLimitTest(ToolTest):
    """The program keeps 255 characters of a reference after the marker
    rules: the marker dropped (the dash becomes "- ", so 253 behind it)."""

    LONGEST = {"~": 255, "\\": 255, "#": 255, "-": 253}

    def test_the_longest_reference_of_each_marker_is_stored_and_shown_whole(self):
        for marker, longest in self.LONGEST.items():
            with self.subTest(marker=marker):
                reference = "".join(chr(ord("a") + n % 26) for n in range(longest))
                _, package = self.build(one_day(["text x", "ref " + reference], simple_header(marker)))
                layout = Layout(package.read_bytes())
                self.assertEqual(b"".join(layout.records(0)), ("x" + marker + reference).encode())
                shown = run_qdp("today", "--dir", self.dir, "--date", "2023-01-01", "--method", "3")
                self.assertEqual(shown.returncode, 0, shown.stderr)
                shown_reference = ("- " if marker == "-" else "") + reference
                self.assertEqual(shown.stdout, f"Daily Reading\nx {shown_reference}\n")

    def test_one_character_more_is_refused(self):
        for marker, longest in self.LONGEST.items():
            with self.subTest(marker=marker):
                done, _ = self.build(one_day(["text x", "ref " + "r" * (longest + 1)], simple_header(marker)),
                                     expect_ok=False)
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"the reference is {longest + 1} bytes long; at most {longest}", done.stderr)


class ErrorTest(ToolTest):
    def assert_refused(self, text, line, message):
        package = self.dir / "TEST.QDP"
        package.write_bytes(b"old package")
        done, _ = self.build(text, expect_ok=False)
        self.assertEqual(done.returncode, 1)
        where = f"source.txt:{line}: " if line else "source.txt: "
        self.assertIn(where + message, done.stderr)
        self.assertEqual(package.read_bytes(), b"old package")
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["TEST.QDP", "source.txt"])

    def test_source_errors_name_their_line(self):
        header = simple_header()  # four lines; day n's line is 4 + n for one-line days
        cases = {
            # name: (source, line, message)
            "unknown_directive": (["colour red"] + header, 1, "unknown directive 'colour'"),
            "text_before_a_day": (header + ["text stray"], 5, "text must follow a day line"),
            "missing_days": (header + [f"day {n}" for n in range(1, DAYS + 1) if n not in (5, 17, 18, 19, 20)],
                             0, "missing days: 5, 17-20 ("),
            "duplicate_day": (header + ["day 3", "day 3"], 6, "day 3 is given twice (first on line 5)"),
            "day_outside_the_year": (header + ["day 367"], 5, "day 367 is outside 1 to 366"),
            "day_zero": (header + ["day 0"], 5, "day 0 is outside 1 to 366"),
            "range_over_a_given_day": (header + ["day 7", "day 1-10"], 6, "day 7 is given twice (first on line 5)"),
            "range_backward": (header + ["day 9-3"], 5, "the range 9-3 runs backward"),
            "range_past_the_year": (header + ["day 300-400"], 5, "day 400 is outside 1 to 366"),
            "range_of_words": (header + ["day 3-x"], 5, "a range of days is written 'day 10-20'"),
            "february_29_is_day_366": (header + ["day 366", "day Feb 29"], 6,
                                       "day 366 is given twice (first on line 5)"),
            "no_such_date": (header + ["day Apr 31"], 5, "April has no day 31"),
            "not_a_day": (header + ["day soon"], 5, "a day is a number from 1 to 366 or a date"),
            "eighth_title": (simple_header("~", [f"T{n}" for n in range(8)]), 10, "more than 7 titles"),
            "title_of_41": (simple_header("~", ["t" * 41]), 3,
                            "the title is 41 characters long; at most 40"),
            "description_of_256": (simple_header(description="d" * 256), 4,
                                   "the description is 256 bytes long; at most 255"),
            "tilde_reference_of_256": (header + ["day 1", "text x", "ref " + "r" * 256], 5,
                                       "the reference is 256 bytes long; at most 255"),
            "dash_reference_of_254": (simple_header("-") + ["day 1", "text x", "ref " + "r" * 254], 5,
                                      "the reference is 254 bytes long; at most 253"),
            "marker_inside_the_reference": (header + ["day 1", "text x", "ref Gen~1"], 7,
                                            "the reference contains the marker '~'"),
            "marker_three_records_back": (header + ["day 1", "text x", "ref a\\|b\\|c"], 5,
                                          "the marker must stand in one of the day's last two records"),
            "marker_near_the_end_without_reference": (
                simple_header("-") + ["day 1", "text a well-known verse"], 5,
                "the marker '-' stands near the end of a day without reference"),
            "reference_without_marker": (simple_header("none") + ["day 1", "text x", "ref Gen 1:1"], 7,
                                         "a ref line in a package with 'marker none'"),
            "second_reference": (header + ["day 1", "ref a", "ref b"], 7, "a second ref line (first on line 6)"),
            "text_after_reference": (header + ["day 1", "ref a", "text b"], 7, "text after the day's ref line"),
            "no_code_page_850": (header + ["day 1", "text 5 \u20ac"], 6, "'\u20ac' has no place in code page 850"),
            "unknown_escape": (header + ["day 1", "text a\\qb"], 6, "unknown escape \\q"),
            "cut_hex_escape": (header + ["day 1", "text a\\x4"], 6, "\\x must be followed by two hex digits"),
            "tab_in_text": (header + ["day 1", "text a\tb"], 6, "a control character (code 9)"),
            "boundary_in_a_title": (["title a\\|b"] + header, 1, "a record boundary \\| is allowed only"),
            "format_the_program_refuses": (["format 3"] + header[1:], 1, "the format is one of 0, 1, 2"),
            "marker_twice": (header + ["marker -"], 5, "marker is given twice (first on line 2)"),
            "marker_of_two_characters": (["marker ab"] + header[2:], 1, "the marker is one character"),
            "control_marker": (["marker \\x01"] + header[2:], 1, "the marker cannot be a control character"),
            "no_title": (header[:2] + header[3:], 0, "no title line"),
            "no_marker": (header[2:], 0, "no marker line"),
            "no_description": (header[:3], 0, "no description line"),
        }
        for name, (source, line, message) in cases.items():
            with self.subTest(name):
                text = source if isinstance(source, str) else "\n".join(source) + "\n"
                self.assert_refused(text, line, message)

    def test_text_that_is_not_utf8(self):
        source = self.dir / "source.txt"
        source.write_bytes(("\n".join(simple_header()) + "\nday 1\ntext caf").encode() + b"\xe9\n")
        done = run_qdp("build", source, "-o", self.dir / "TEST.QDP")
        self.assertEqual(done.returncode, 1)
        self.assertIn("source.txt:6: the text is not valid UTF-8", done.stderr)


class OutputTest(ToolTest):
    def test_day_the_program_will_not_show_is_warned_about(self):
        done, package = self.build(one_day(["ref John 3:16"]))
        self.assertIn("source.txt:5: warning: the program will not show this day", done.stderr)
        self.assertTrue(package.exists())

    def test_only_a_name_the_program_does_not_find_is_warned_about(self):
        not_qdp = "warning: the program finds packages only by names ending in .QDP"
        hidden = "warning: the program does not list names that start with '.'"
        cases = {
            # name: (output file name, the warning or None)
            "upper_case_8_3": ("PSALMS.QDP", None),
            "lower_case": ("psalms.qdp", None),
            "long_name_mixed_case": ("Readings for the whole year.Qdp", None),
            "disabled_package": ("PSALMS.OFF", None),
            "other_extension": ("readings.bin", not_qdp),
            "no_extension": ("READINGS", not_qdp),
            "qdp_inside_the_name": ("READINGS.QDP.bak", not_qdp),
            "hidden_name": (".READINGS.QDP", hidden),
        }
        for case, (name, warning) in cases.items():
            with self.subTest(case):
                for old in self.dir.iterdir():
                    old.unlink()
                done, package = self.build(one_day(["text x"]), name=name)
                self.assertTrue(package.exists())
                if warning:
                    self.assertIn(warning, done.stderr)
                else:
                    self.assertEqual(done.stderr, "")
                if not name.upper().endswith(".OFF"):
                    # The warning is true: the program's own load finds the
                    # package exactly when nothing was said.
                    today = run_qdp("today", "--dir", self.dir, "--method", "1")
                    found = "x" in (line.strip() for line in today.stdout.splitlines())
                    self.assertEqual(found, warning is None, today.stdout)

    def test_a_file_that_is_no_source_gets_a_bounded_report(self):
        done, _ = self.build("".join(f"bogus {n}\n" for n in range(1000)), expect_ok=False)
        self.assertEqual(done.returncode, 1)
        shown = done.stderr.splitlines()
        self.assertEqual(len(shown), 51)
        self.assertEqual(shown[0], f"{self.dir / 'source.txt'}:1: unknown directive 'bogus'")
        # 1000 unknown directives and no title, marker or description: 50 shown.
        self.assertEqual(shown[-1], f"{self.dir / 'source.txt'}: and 953 more")

    def test_rebuild_replaces_the_file_and_leaves_no_temporary_file(self):
        _, package = self.build(one_day(["text first"]))
        _, package = self.build(one_day(["text second"]))
        self.assertEqual(Layout(package.read_bytes()).records(0), [b"second"])
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["TEST.QDP", "source.txt"])

    def test_a_killed_build_leaves_nothing_the_next_one_keeps(self):
        stale = self.dir / ".TEST.QDP.a1B2c3"  # the temporary of a build killed a minute ago
        stale.write_bytes(b"half a package")
        os.utime(stale, (time.time() - 60, time.time() - 60))
        _, package = self.build(one_day(["text first"]))
        self.assertEqual(Layout(package.read_bytes()).records(0), [b"first"])
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["TEST.QDP", "source.txt"])

    def test_a_link_in_place_of_the_package_is_replaced_not_followed(self):
        other = self.dir / "other.bin"
        other.write_bytes(b"somebody else's file")
        (self.dir / "TEST.QDP").symlink_to(other)
        _, package = self.build(one_day(["text first"]))
        self.assertFalse(package.is_symlink())
        self.assertEqual(Layout(package.read_bytes()).records(0), [b"first"])
        self.assertEqual(other.read_bytes(), b"somebody else's file")

    def test_unwritable_directory_fails_cleanly(self):
        if os.geteuid() == 0:
            self.skipTest("root writes into read-only directories")
        locked = self.dir / "locked"
        locked.mkdir(mode=0o500)
        source = self.dir / "source.txt"
        source.write_text(one_day(["text x"]), encoding="utf-8")
        done = run_qdp("build", source, "-o", locked / "TEST.QDP")
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot create a temporary file", done.stderr)
        self.assertEqual(list(locked.iterdir()), [])

    def test_missing_output_directory_fails_cleanly(self):
        source = self.dir / "source.txt"
        source.write_text(one_day(["text x"]), encoding="utf-8")
        done = run_qdp("build", source, "-o", self.dir / "none" / "TEST.QDP")
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot create a temporary file", done.stderr)


class DocumentationTest(ToolTest):
    def test_the_documented_example_builds(self):
        document = (SOURCE / "docs" / "package-source.md").read_text(encoding="utf-8")
        example = re.search(r"## A complete small example\n\n```\n(.*?)```", document, re.S)[1]
        layout = self.layout_of(example)
        self.assertEqual(layout.records(0)[-1][-len(b"-Isaiah 43:19"):], b"-Isaiah 43:19")
        self.assertTrue(layout.records(2)[0].startswith(b"For God so loved the world"))
        self.assertEqual(layout.records(3), [b""])
        self.assertEqual(layout.records(365), [b""])


if __name__ == "__main__":
    main()
