# SPDX-License-Identifier: GPL-2.0-or-later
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
            "no_code_page_850": (header + ["day 1", "text 5 \u20ac"], 6,
                                 "'\u20ac' (U+20AC) has no place in code page 850, the program's character set; "
                                 "write it with characters the code page has"),
            "fill_of_another_kind": (["fill weekly"] + header, 1, "fill is 'repeat' (the days written, over and"),
            "fill_twice": (["fill repeat", "fill monthly"] + header, 2, "fill is given twice (first on line 1)"),
            "fill_repeat_without_days": (["fill repeat"] + header, 0, "'fill repeat' repeats the days given, and no"),
            "fill_monthly_with_a_day_past_31": (["fill monthly"] + header + ["day 1", "day 32"], 7,
                                                "under 'fill monthly' the days are the days of the month, 1 to 31"),
            "unknown_escape": (header + ["day 1", "text a\\qb"], 6, "unknown escape \\q"),
            "layout_of_another_kind": (["layout plain"] + header, 1, "layout takes 'codes'"),
            "layout_and_reserved": (["layout codes", "reserved 01 00"] + header, 2,
                                    "layout codes and reserved both set the byte after the format byte"),
            "reserved_and_layout": (["reserved 00 00", "layout codes"] + header, 2,
                                    "layout codes and reserved both set the byte after the format byte"),
            "layout_code_in_a_title": (["title a\\hb"] + header, 1, "a layout code \\h is allowed only"),
            "layout_code_in_the_description": (header[:3] + ["description \\p"], 4,
                                               "a layout code \\p is allowed only"),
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

    def test_a_file_that_is_not_utf8_is_named_once_with_the_way_to_convert_it(self):
        head = ("\n".join(simple_header()) + "\nday 1\n").encode()
        cases = {
            # name: (bytes of the source, line, byte named)
            "latin1_letter_before_a_space": (head + b"text caf\xe9 v\nday 2\ntext \xe0 la\n", 6, "0xE9"),
            "latin1_letter_at_the_end": (head + b"text caf\xe9\n", 6, "0xE9"),
            "windows_1252_quote": (head + b"day 2\ntext \x93quoted\x94\n", 7, "0x93"),
            "sequence_cut_by_the_file_end": (head + b"text a\xe2\x80", 6, "0xE2"),
            "overlong_slash": (head + b"text \xc0\xaf\n", 6, "0xC0"),
            "in_the_header": (b"title caf\xe9\n" + head, 1, "0xE9"),
        }
        for name, (data, line, byte) in cases.items():
            with self.subTest(name):
                source = self.dir / "source.txt"
                source.write_bytes(data)
                done = run_qdp("build", source, "-o", self.dir / "TEST.QDP")
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.splitlines(), [
                    f"{source}:{line}: the file is not UTF-8 (byte {byte}); it was perhaps saved as Latin-1 or "
                    "Windows-1252. Save it as UTF-8, for example with 'iconv -f latin1 -t utf-8 OLD.txt > NEW.txt'"])
                self.assertFalse((self.dir / "TEST.QDP").exists())

    def test_a_marker_inside_references_names_the_markers_that_would_work(self):
        cases = {
            # name: (marker, references of days 1 and 2, markers offered, markers not offered)
            "verse_range_under_the_dash": ("-", ["Proverbs 3:5-6", "John 3:16"],
                                           ["'~' (flush left, in italics)", "'|'", "'@'"], []),
            "tilde_and_bar_in_use": ("-", ["Psalm 23:1-3 ~ Song", "Ps 1|2"], ["'@'", "'^'"], ["'~'", "'|'"]),
            "tilde_marker": ("~", ["Gen~1", "Ex 2"], ["'|'", "'@'"], ["'~' ("]),
        }
        for name, (marker, references, offered, not_offered) in cases.items():
            with self.subTest(name):
                days = [["text a", f"ref {references[0]}"], ["text b", f"ref {references[1]}"]]
                done, _ = self.build(source_text(simple_header(marker), days), expect_ok=False)
                self.assertEqual(done.returncode, 1)
                hint = next(line for line in done.stderr.splitlines() if "markers no reference uses" in line)
                for shown in offered:
                    self.assertIn(shown, hint)
                for hidden in not_offered:
                    self.assertNotIn(hidden, hint)
                self.assertIn("the marker must not stand in any reference", hint)
                self.assertEqual("verse range" in hint, marker == "-")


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


class ShortSourceTest(ToolTest):
    """Days left out, and a year filled from fewer days."""

    def test_days_left_out_are_empty_and_named_in_one_warning(self):
        given = [n for n in range(1, DAYS + 1) if not 32 <= n <= 59 and n != 200]
        text = "\n".join(simple_header() + [line for n in given for line in (f"day {n}", f"text d{n}")]) + "\n"
        done, package = self.build(text)
        self.assertEqual(done.stderr.splitlines(), [f"{self.dir / 'source.txt'}: warning: no reading for days 32-59, 200"])
        layout = Layout(package.read_bytes())
        for slot in (31, 58, 199):
            self.assertEqual(layout.records(slot), [b""])
        for slot in (30, 59, 198, 200, 365):
            self.assertEqual(layout.records(slot), [f"d{slot + 1}".encode()])
        today = run_qdp("today", "--dir", self.dir, "--date", "2023-02-01", "--method", "3")
        self.assertEqual((today.returncode, today.stdout), (0, ""))

    def test_fill_gives_every_day_its_reading(self):
        cases = {
            # name: (fill, days written, {day: the written day it reads})
            "repeat_a_week": ("repeat", range(1, 8), {1: 1, 7: 7, 8: 1, 9: 2, 365: 1, 366: 2}),
            "repeat_thirty_days": ("repeat", range(1, 31), {30: 30, 31: 1, 61: 1, 300: 30, 366: 6}),
            "monthly": ("monthly", range(1, 32), {1: 1, 31: 31, 32: 1, 59: 28, 60: 1, 90: 31, 91: 1,
                                                  356: 22, 365: 31, 366: 29}),
            "monthly_in_place_of_a_full_year": ("monthly", range(1, 32), {181: 30, 182: 1, 212: 31}),
        }
        for name, (fill, written, reads) in cases.items():
            with self.subTest(name):
                lines = [f"fill {fill}"] + simple_header("~")
                lines += [line for n in written for line in (f"day {n}", f"text d{n}", f"ref R{n}")]
                done, package = self.build("\n".join(lines) + "\n")
                self.assertEqual(done.stderr, "")
                layout = Layout(package.read_bytes())
                for day, source_day in reads.items():
                    self.assertEqual(layout.records(day - 1), [f"d{source_day}~R{source_day}".encode()], day)

    def test_a_day_left_out_before_the_last_is_repeated_empty(self):
        lines = ["fill repeat"] + simple_header("none") + ["day 1", "text one", "day 3", "text three"]
        done, package = self.build("\n".join(lines) + "\n")
        self.assertEqual(done.stderr.splitlines(), [f"{self.dir / 'source.txt'}: warning: no reading for days 2"])
        layout = Layout(package.read_bytes())
        self.assertEqual([layout.records(slot) for slot in range(6)],
                         [[b"one"], [b""], [b"three"], [b"one"], [b""], [b"three"]])

    def test_a_filled_package_reads_on_its_dates(self):
        lines = ["fill monthly"] + simple_header("-") + [
            line for n in range(1, 32) for line in (f"day {n}", f"text Proverbs {n}", f"ref Prov {n}:1")]
        self.build("\n".join(lines) + "\n")
        for date, chapter in (("2023-03-14", 14), ("2023-12-31", 31), ("2023-02-28", 28), ("2028-02-29", 29),
                              ("2028-03-01", 1)):
            shown = run_qdp("today", "--dir", self.dir, "--date", date, "--method", "3")
            self.assertEqual(shown.stdout, f"Daily Reading\nProverbs {chapter} - Prov {chapter}:1\n", date)


class TransliterationTest(ToolTest):
    def test_typographic_characters_are_written_plain_with_a_warning(self):
        cases = {
            # name: (written text, stored bytes, characters the warning names)
            "quotes": ("\u201cLove\u201d \u2018is\u2019 kind", b'"Love" \'is\' kind',
                       "\u201c as \", \u201d as \", \u2018 as ', \u2019 as '"),
            "dashes": ("Ps 3:5\u20136 \u2014 Amen", b"Ps 3:5-6 -- Amen", "\u2013 as -, \u2014 as --"),
            "ellipsis_once_though_twice": ("and\u2026 then\u2026", b"and... then...", "\u2026 as ..."),
            "with_code_page_850_letters": ("caf\u00e9\u2019s", b"caf\x82's", "\u2019 as '"),
        }
        for name, (written, stored, named) in cases.items():
            with self.subTest(name):
                done, package = self.build(one_day([f"text {written}"], simple_header("none")))
                self.assertEqual(Layout(package.read_bytes()).records(0), [stored])
                self.assertEqual(done.stderr.splitlines(), [
                    f"{self.dir / 'source.txt'}:6: warning: written with plain characters, which code page 850 "
                    f"has: {named}"])

    def test_titles_descriptions_and_references_are_written_plain_too(self):
        header = ["marker ~", "title God\u2019s Word", "description Day \u2013 by \u2013 day\u2026"]
        done, package = self.build(one_day(["text x", "ref Ps 3:5\u20136"], header))
        layout = Layout(package.read_bytes())
        self.assertEqual(layout.titles[0][0], b"God's Word")
        self.assertEqual(layout.description(), b"Day - by - day...")
        self.assertEqual(layout.records(0), [b"x~Ps 3:5-6"])
        self.assertEqual([line.split(":")[1] for line in done.stderr.splitlines()], ["2", "3", "6"])

    def test_a_transliterated_dash_under_the_dash_marker_is_refused_with_the_hint(self):
        done, _ = self.build(one_day(["text x", "ref Proverbs 3:5\u20136"], simple_header("-")), expect_ok=False)
        self.assertEqual(done.returncode, 1)
        self.assertIn("markers no reference uses: '~' (flush left, in italics)", done.stderr)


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
