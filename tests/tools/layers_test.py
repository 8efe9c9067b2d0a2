# SPDX-License-Identifier: GPL-2.0-or-later
"""scripts/check-layers: the source tree keeps its layers, and the check
reports an include from a layer above, or Qt where it may not be, in a
small tree of its own and in a copy of the real one.

    python3 tests/tools/layers_test.py SOURCE_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(SOURCE, "scripts", "check-layers")

# One header in each layer, as the real tree has them.
FIXTURE_HEADERS = [
    "pm/include/pm/os2def.h",
    "pm/base/prf_store.h",
    "pm/win/core.h",
    "src/packages/entry_list.h",
    "src/days/day_index.h",
    "src/resources/ids.h",
    "src/display/main_window.h",
    "src/links/concordance.h",
    "src/dialogs/help.h",
    "src/shell/globals.h",
    "tools/qdp/file_io.h",
    "tools/scripture/bible.h",
    "tests/support/files.h",
]

# Includes every layer may make: its own files and those of the layers
# below it, Qt in the window layer and its tests.
ALLOWED = [
    ("pm/base/prf.cpp", '"base/prf_store.h"'),
    ("pm/win/window.cpp", '"base/prf_store.h"'),
    ("pm/win/window.cpp", '"win/core.h"'),
    ("pm/win/window.cpp", "<QWidget>"),
    ("src/days/days_read.cpp", '"packages/entry_list.h"'),
    ("src/packages/load_day.cpp", '"days/day_index.h"'),
    ("src/display/scroll.cpp", '"packages/entry_list.h"'),
    ("src/links/concordance.cpp", '"display/main_window.h"'),
    ("src/dialogs/calendar.cpp", '"resources/ids.h"'),
    ("src/dialogs/calendar.cpp", '"dialogs/help.h"'),
    ("src/shell/commands.cpp", '"dialogs/help.h"'),
    ("src/shell/commands.cpp", '"links/concordance.h"'),
    ("src/main.cpp", '"shell/globals.h"'),
    ("tools/qdp/today_command.cpp", '"packages/entry_list.h"'),
    ("tools/qdp/today_command.cpp", '"file_io.h"'),
    ("tools/resmod/commands.cpp", '"file_io.h"'),
    ("tools/tomus/word_index.cpp", '"tools/scripture/bible.h"'),
    ("tools/tomus/word_index.cpp", '"base/prf_store.h"'),
    ("tests/dialogs/calendar_test.cpp", "<QWidget>"),
    ("tests/packages/load_day_test.cpp", '"shell/globals.h"'),
    ("src/shell/notify.cpp", '"notify.moc"'),  # generated: not in the tree
]

# Includes the check must refuse, each with the words its report must hold.
REFUSED = [
    ("src/packages/load_day.cpp", '"shell/globals.h"', "core includes"),
    ("src/days/day_index.cpp", '"display/main_window.h"', "core includes"),
    ("src/packages/load_day.cpp", '"pm/../win/core.h"', "from pm/win"),
    ("src/resources/dialogs.cpp", '"dialogs/help.h"', "resources includes"),
    ("src/display/scroll.cpp", '"links/concordance.h"', "display includes"),
    ("src/dialogs/calendar.cpp", '"shell/globals.h"', "dialogs includes"),
    ("src/dialogs/calendar.cpp", '"links/concordance.h"', "dialogs includes"),
    ("src/links/concordance.cpp", '"dialogs/help.h"', "links includes"),
    ("src/main.cpp", '"dialogs/help.h"', "main includes"),
    ("pm/base/prf.cpp", '"win/core.h"', "pm/base includes"),
    ("pm/include/pm/prf.h", '"base/prf_store.h"', "pm/include includes"),
    ("tools/qdp/today_command.cpp", '"shell/globals.h"', "tools includes"),
    ("tools/tomus/word_index.cpp", '"win/core.h"', "tools includes"),
    ("src/packages/load_day.cpp", '"../tests/support/files.h"', "not part of the program"),
    ("src/days/day_index.cpp", "<QString>", "includes Qt"),
    ("src/shell/startup.cpp", "<QtWidgets/QWidget>", "includes Qt"),
    ("pm/base/prf.cpp", "<qglobal.h>", "includes Qt"),
    ("tools/qdp/main.cpp", "<QCoreApplication>", "includes Qt"),
    ("tests/packages/load_day_test.cpp", "<QWidget>", "includes Qt"),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a", encoding="utf-8") as file:
        file.write(text)


def check(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout


class FixtureTree(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layers_test.")
        self.addCleanup(shutil.rmtree, self.root)
        for header in FIXTURE_HEADERS:
            write(self.root, header, "#pragma once\n")

    def test_allowed_includes_pass(self):
        for path, name in ALLOWED:
            write(self.root, path, f"#include {name}\n")
        self.assertEqual(check(self.root), (0, ""))

    def test_each_refused_include_is_reported_at_its_line(self):
        for path, name, words in REFUSED:
            with self.subTest(path=path, include=name):
                root = tempfile.mkdtemp(prefix="layers_case.", dir=self.root)
                for header in FIXTURE_HEADERS:
                    write(root, header, "#pragma once\n")
                write(root, path, f"// a comment line\n#include {name}\n")
                status, report = check(root)
                self.assertEqual(status, 1, report)
                lines = report.splitlines()
                self.assertEqual(len(lines), 1, report)
                self.assertTrue(lines[0].startswith(f"{path}:2: "), report)
                self.assertIn(words, lines[0])


class RealTree(unittest.TestCase):
    def test_source_tree_keeps_its_layers(self):
        status, report = check(SOURCE)
        self.assertEqual((status, report), (0, ""))

    def test_copy_with_a_planted_include_fails(self):
        root = tempfile.mkdtemp(prefix="layers_copy.")
        self.addCleanup(shutil.rmtree, root)
        for folder in ("pm", "src", "tools"):
            shutil.copytree(os.path.join(SOURCE, folder), os.path.join(root, folder),
                            ignore=shutil.ignore_patterns("*.png", "*.bmp", "*.1"))
        target = "src/packages/package_reader.cpp"
        with open(os.path.join(root, target), encoding="utf-8") as file:
            lines = file.read().split("\n")
        lines.insert(2, '#include "shell/globals.h"')
        with open(os.path.join(root, target), "w", encoding="utf-8") as file:
            file.write("\n".join(lines))
        status, report = check(root)
        self.assertEqual(status, 1)
        self.assertEqual(report.splitlines(),
                         [f'{target}:3: core includes "shell/globals.h" from shell; '
                          "core may include only itself and pm/include"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
