# SPDX-License-Identifier: GPL-2.0-or-later
"""Shared pieces of the qdp tests: running the tool, small package sources,
and reading a package's layout back from its bytes.

ctest runs each *_test.py with QDP_BUILD and QDP_SOURCE set to the build
directory and the source directory."""
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest

BUILD = pathlib.Path(os.environ["QDP_BUILD"]).resolve()
SOURCE = pathlib.Path(os.environ["QDP_SOURCE"]).resolve()
QDP = BUILD / "tools" / "qdp" / "qdp"
SAMPLES = SOURCE / "samples"

# Profiles byte by byte come from the end-to-end tests' fixtures.
sys.path.insert(0, str(SOURCE / "tests" / "e2e" / "lib"))
from fixtures import long, profile_bytes, short  # noqa: E402,F401  (used by the tests)

DAYS = 366
TABLE_ENTRIES = 370


def run_qdp(*args, cwd=None, env=None):
    """Runs qdp; returns the completed process (stdout and stderr as text)."""
    return subprocess.run([str(QDP), *map(str, args)], cwd=cwd, env=env, capture_output=True,
                          text=True, encoding="utf-8", errors="surrogateescape", timeout=60)


def source_text(header, days, plan=False):
    """A package source: header lines, then day n (from 1) with the lines
    days[n - 1] (a list of "text ..."/"ref ..." lines). Days missing from the
    list are written as "day N" alone; a reading plan leaves out day 366."""
    lines = list(header)
    for number in range(1, DAYS + 1):
        if plan and number == DAYS:
            break
        lines.append(f"day {number}")
        lines += days[number - 1] if number <= len(days) else []
    return "\n".join(lines) + "\n"


def simple_header(marker="~", titles=("Daily Reading",), description="A reading a day."):
    return ["format 0", f"marker {marker}"] + [f"title {t}" for t in titles] + [
        f"description {description}"]


class Layout:
    """The fields of a package file, read by the documented layout."""

    def __init__(self, data):
        self.data = data
        self.format = data[0]
        self.reserved = data[1:3]
        self.title_count = data[3]
        self.titles = []
        at = 4
        for _ in range(self.title_count):
            length = data[at]
            self.titles.append((data[at + 1:at + 1 + length], data[at + 1 + length:at + 41]))
            at += 41
        self.marker = data[at]
        self.table = struct.unpack_from(f"<{TABLE_ENTRIES}I", data, at + 1)
        self.first_slot = at + 1 + 4 * TABLE_ENTRIES

    def records(self, slot):
        """The piece records between table entries slot and slot + 1."""
        at, end, found = self.table[slot], self.table[slot + 1], []
        while True:
            length = self.data[at]
            found.append(self.data[at + 1:at + 1 + length])
            at += 1 + length
            if at >= end:
                return found

    def description(self):
        at = self.table[DAYS]
        return self.data[at + 1:at + 1 + self.data[at]]

    def with_records(self, slot, records):
        """The package's bytes with the slot's records replaced and the day
        table moved to match."""
        head = bytearray(self.data[:self.first_slot])
        body = bytearray()
        table = []
        for index in range(DAYS):
            table.append(self.first_slot + len(body))
            for record in records if index == slot else self.records(index):
                body += bytes([len(record)]) + record
        table.append(self.first_slot + len(body))
        body += bytes([len(self.description())]) + self.description()
        struct.pack_into(f"<{DAYS + 1}I", head, self.first_slot - 4 * TABLE_ENTRIES, *table)
        return bytes(head + body)


class ToolTest(unittest.TestCase):
    """A test case with a fresh temporary directory."""

    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="qdp-test-")
        self.dir = pathlib.Path(self._dir.name)

    def tearDown(self):
        self._dir.cleanup()

    def build(self, text, name="TEST.QDP", expect_ok=True):
        """Builds the source text; returns (process, package path)."""
        source = self.dir / "source.txt"
        source.write_text(text, encoding="utf-8")
        package = self.dir / name
        done = run_qdp("build", source, "-o", package)
        if expect_ok:
            self.assertEqual(done.returncode, 0, done.stderr)
        return done, package

    def layout_of(self, text):
        _, package = self.build(text)
        return Layout(package.read_bytes())


def main():
    unittest.main(module="__main__", verbosity=2)
