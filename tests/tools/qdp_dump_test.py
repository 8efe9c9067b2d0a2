# SPDX-License-Identifier: GPL-2.0-or-later
"""qdp dump: the source back, byte identity through build, damaged files."""
import random
import struct

from qdp_support import (DAYS, SAMPLES, TABLE_ENTRIES, Layout, ToolTest, main, run_qdp,
                         simple_header, source_text)

ACCEPTED_FORMATS = [0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32]
MARKERS = [0, ord("-"), ord("~"), ord("\\"), ord("|"), ord(" "), 0xC8]


def random_package(rng):
    """A well-formed package by construction: any bytes wherever the program
    ignores them or keeps them, records of any length, and references that
    the program reads as stored."""
    marker = rng.choice(MARKERS)
    titles = [rng.randint(0, 40) for _ in range(rng.randint(1, 7))]
    data = bytearray([rng.choice(ACCEPTED_FORMATS), rng.randrange(256), rng.randrange(256), len(titles)])
    for length in titles:
        data += bytes([length]) + rng.randbytes(40)
    data.append(marker)
    table_at = len(data)
    data += bytes(4 * TABLE_ENTRIES)
    plain = [b for b in range(256) if b != marker]
    table = []
    for _ in range(DAYS):
        table.append(len(data))
        records = [bytes(rng.choice(plain) for _ in range(rng.choice([0, 1, 7, 254, 255, rng.randrange(256)])))
                   for _ in range(rng.choice([1, 1, 2, 3, 4]))]
        if marker and rng.random() < 0.7:
            place_marker(rng, records, marker)
        for record in records:
            data += bytes([len(record)]) + record
    table.append(len(data))
    description = rng.randbytes(rng.randrange(256))
    data += bytes([len(description)]) + description
    table += [rng.choice([0, rng.randrange(1 << 32)]) for _ in range(3)]
    struct.pack_into(f"<{TABLE_ENTRIES}I", data, table_at, *table)
    return bytes(data)


def place_marker(rng, records, marker):
    """Puts the marker into one of the last two records, leaving a reference
    short enough for the program's field (253 bytes behind a dash, else 255)."""
    index = rng.randrange(max(0, len(records) - 2), len(records))
    if not records[index]:
        return
    position = rng.randrange(len(records[index]))
    behind = len(records[index]) - position - 1 + sum(len(r) for r in records[index + 1:])
    if behind <= (253 if marker == ord("-") else 255):
        record = bytearray(records[index])
        record[position] = marker
        records[index] = bytes(record)


class RoundTripTest(ToolTest):
    def assert_round_trip(self, package):
        dumped = run_qdp("dump", package)
        self.assertEqual(dumped.returncode, 0, dumped.stderr)
        source = self.dir / "dumped.txt"
        source.write_text(dumped.stdout, encoding="utf-8")
        rebuilt = self.dir / "REBUILT.QDP"
        built = run_qdp("build", source, "-o", rebuilt)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertEqual(rebuilt.read_bytes(), package.read_bytes())

    def test_every_sample_package(self):
        packages = sorted(SAMPLES.glob("*.QDP")) + sorted(SAMPLES.glob("*.OFF"))
        self.assertTrue(packages)
        for package in packages:
            with self.subTest(package.name):
                self.assert_round_trip(package)

    def test_hand_written_sources(self):
        plan = simple_header("~", ["Through the Bible"], "A plan")
        cases = {
            "long_texts_and_references": (simple_header("-"), ["text " + "w " * 200, "ref " + "r" * 253]),
            "longest_tilde_reference": (simple_header("~"), ["text " + "w " * 200, "ref " + "r" * 255]),
            "longest_backslash_reference": (simple_header("\\"), ["text w", "ref " + "r" * 255]),
            "forced_boundaries": (simple_header("~"), ["text a\\|\\|b\\|", "ref Gen \\|1:1"]),
            "marker_in_the_record_before_the_last": (simple_header("\\"), ["text " + "a" * 250, "ref " + "b" * 100]),
            "escapes_and_code_page_850": (["format 31", "reserved 01 02", "marker \\xC8", "title \\x20\u00e9t\u00e9\\x20",
                                           "title-fill 00 FF", "description line\\x0D\\x0Aline",
                                           "spare-offsets 7 0 9"], ["text \\\\\\x7F\\x01 \u2591", "ref"]),
            "empty_first_record": (simple_header("none"), ["text \\|shown nowhere"]),
            "reference_only": (simple_header("~"), ["ref John 3:16"]),
            "marker_earlier_in_the_text": (simple_header("-"), ["text well-known" + "." * 600]),
            "layout_codes": (["layout codes"] + simple_header("~"),
                             ["text Ruth 1 \\hRuth 1\\p \\v1 Now " + "w " * 150 + "\\p\\v2 And\\x1C", "ref (day 1)"]),
            "layout_codes_in_a_package_without_them": (simple_header("~"), ["text \\h\\p\\v\\x1D", "ref \\p"]),
        }
        for name, (header, day_one) in cases.items():
            with self.subTest(name):
                _, package = self.build(source_text(header, [day_one]))
                self.assert_round_trip(package)
        with self.subTest("reading_plan_without_day_366"):
            _, package = self.build(source_text(plan, [["text Morning: Genesis 1"]], plan=True))
            self.assert_round_trip(package)

    def test_generated_packages(self):
        rng = random.Random(20240301)
        for number in range(25):
            with self.subTest(number=number):
                package = self.dir / "RANDOM.QDP"
                package.write_bytes(random_package(rng))
                self.assert_round_trip(package)


class DumpTextTest(ToolTest):
    def test_dump_writes_the_natural_source(self):
        header = ["format 2", "marker -", "title Daily Verse", "description Verses."]
        days = [["text In the beginning God created", "text the heaven and the earth.", "ref Genesis 1:1"],
                [], ["text caf\u00e9\\x0D"]]
        _, package = self.build(source_text(header, days))
        dumped = run_qdp("dump", package)
        self.assertEqual(dumped.returncode, 0, dumped.stderr)
        expected_start = (
            "format 2\nmarker -\ntitle Daily Verse\ndescription Verses.\n"
            "\nday 1  # Jan 1\ntext In the beginning God created the heaven and the earth.\nref Genesis 1:1\n"
            "\nday 2  # Jan 2\n"
            "\nday 3  # Jan 3\ntext caf\u00e9\\x0D\n"
            "\nday 4  # Jan 4\n")
        self.assertTrue(dumped.stdout.startswith(expected_start), dumped.stdout[:400])
        self.assertIn("\nday 356  # Dec 22\n", dumped.stdout)
        self.assertTrue(dumped.stdout.endswith("\nday 366  # Feb 29\n"))

    def test_dump_writes_layout_codes_by_name(self):
        header = ["layout codes", "marker ~", "title Through the Bible in a Year", "description A plan."]
        days = [["text Ruth 1 \\hRuth 1\\p \\v1 Now it came \\p\\v2 And", "ref (day 1 of 365)"]]
        _, package = self.build(source_text(header, days, plan=True))
        data = package.read_bytes()
        self.assertEqual(data[1], 1, "the layout byte")
        self.assertIn(b"Ruth 1 \x1dRuth 1\x1e \x1f1 Now it came \x1e\x1f2 And~(day 1 of 365)", data)
        dumped = run_qdp("dump", package)
        self.assertEqual(dumped.returncode, 0, dumped.stderr)
        self.assertTrue(dumped.stdout.startswith("format 0\nlayout codes\nmarker ~\n"), dumped.stdout[:200])
        self.assertIn("\nday 1\ntext Ruth 1 \\hRuth 1\\p \\v1 Now it came \\p\\v2 And\nref (day 1 of 365)\n",
                      dumped.stdout)

    def test_records_split_unlike_the_tool_keep_their_boundaries(self):
        _, package = self.build(source_text(simple_header("~"), [["text " + "a" * 300, "ref Gen 1:1"]]))
        day = b"a" * 300 + b"~Gen 1:1"
        package.write_bytes(Layout(package.read_bytes()).with_records(0, [day[:100], day[100:]]))
        dumped = run_qdp("dump", package)
        self.assertIn("\nday 1  # Jan 1\ntext " + "a" * 100 + "\\|" + "a" * 200 + "\nref Gen 1:1\n",
                      dumped.stdout)


class DamagedTest(ToolTest):
    def package(self):
        _, package = self.build(source_text(simple_header("~"), [["text Blessed", "ref Matt 5:5"]]))
        return bytearray(package.read_bytes())

    def test_damaged_files_are_refused_with_the_reason(self):
        good = self.package()
        table_at = 4 + 41 + 1

        def patched(at, value):
            data = bytearray(good)
            data[at:at + len(value)] = value
            return data

        def entry(index, value):
            return patched(table_at + 4 * index, struct.pack("<I", value))

        first_slot = Layout(bytes(good)).table[0]
        cases = {
            "empty_file": (b"", "the file is 0 bytes long, too short for a package header"),
            "format_byte_3": (patched(0, b"\x03"), "format byte 3 is not one the program reads"),
            "format_byte_33": (patched(0, b"\x21"), "format byte 33 is not one the program reads"),
            "no_titles": (patched(3, b"\x00"), "the title count is 0; a package has 1 to 7 titles"),
            "eight_titles": (patched(3, b"\x08"), "the title count is 8"),
            "negative_title_count": (patched(3, b"\xff"), "the title count is -1"),
            "title_length_41": (patched(4, b"\x29"), "title 1 has length 41; at most 40"),
            "control_marker": (patched(45, b"\x07"), "the marker is the control byte 7"),
            "cut_in_the_day_table": (good[:table_at + 100], "the file ends inside the title table"),
            "gap_before_day_1": (entry(0, first_slot + 1), "day 1 begins at byte"),
            "entry_past_the_end": (entry(10, 0x7FFFFFFF), "day 10: the record at byte"),
            "overlapping_days": (entry(5, Layout(bytes(good)).table[5] - 1), "day 5: its records end at byte"),
            # Day 1 takes 17 bytes, every later day 1: day 85 starts 100 bytes in.
            "cut_in_a_day": (good[:first_slot + 100],
                             f"day 85: the record at byte {first_slot + 100} runs past the end of the file"),
            "cut_description": (good[:-3], "the description record at byte"),
            "bytes_after_the_description": (good + b"xyz", "3 bytes follow the description"),
            "reference_too_long": (None, "day 1: the reference is 256 bytes long; at most 255"),
        }
        for name, (data, message) in cases.items():
            with self.subTest(name):
                if data is None:
                    data = self.reference_of_256()
                package = self.dir / "DAMAGED.QDP"
                package.write_bytes(bytes(data))
                done = run_qdp("dump", package)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                self.assertIn("DAMAGED.QDP: " + message, done.stderr)

    def reference_of_256(self):
        """Day 1 stored with a 256-byte reference behind the marker, across
        two records: more than the program's field holds."""
        _, package = self.build(source_text(simple_header("~"), [["text x", "ref r"]]))
        return Layout(package.read_bytes()).with_records(0, [b"x~" + b"r" * 200, b"r" * 56])

    def test_random_damage_never_crashes(self):
        good = self.package()
        rng = random.Random(7)
        package = self.dir / "DAMAGED.QDP"
        for number in range(60):
            data = bytearray(good)
            if number % 2:
                data = data[:rng.randrange(len(data))]
            for _ in range(rng.randint(1, 6)):
                if data:
                    data[rng.randrange(min(len(data), 46 + 1480))] = rng.randrange(256)
            package.write_bytes(bytes(data))
            for command in ("dump", "info"):
                with self.subTest(number=number, command=command):
                    self.assertIn(run_qdp(command, package).returncode, (0, 1))


if __name__ == "__main__":
    main()
