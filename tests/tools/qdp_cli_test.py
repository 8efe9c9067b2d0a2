# SPDX-License-Identifier: GPL-2.0-or-later
"""qdp's command line: help, usage errors and info."""
import os
import pty
import stat
import subprocess

from qdp_support import QDP, SAMPLES, SOURCE, ToolTest, main, run_qdp, simple_header, source_text

COMMANDS = ["build", "dump", "info", "today"]


class HelpTest(ToolTest):
    def test_help_of_the_tool_names_every_command(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag):
                done = run_qdp(flag)
                self.assertEqual(done.returncode, 0)
                self.assertTrue(done.stdout.startswith("Usage: qdp COMMAND"))
                for command in COMMANDS:
                    self.assertIn(f"\n  {command} ", done.stdout)

    def test_help_of_every_command(self):
        for command in COMMANDS:
            with self.subTest(command):
                done = run_qdp(command, "--help")
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertTrue(done.stdout.startswith(f"Usage: qdp {command}"))

    def test_help_of_the_tool_and_of_build_names_the_documents_for_writers(self):
        for args in (["--help"], ["build", "--help"]):
            with self.subTest(" ".join(args)):
                done = run_qdp(*args)
                # Run from the build tree, the tool names the source tree's folders.
                self.assertIn("For package writers, in the docs folder of Quillday's source tree:\n"
                              "  package-source.md ", done.stdout)
                self.assertIn("Sources of the sample packages, as examples: samples/sources/", done.stdout)
                for document in ("package-source.md", "package-format.md", "qdp.md"):
                    self.assertTrue((SOURCE / "docs" / document).is_file(), document)

    def test_no_command_shows_the_help_and_fails(self):
        done = run_qdp()
        self.assertEqual(done.returncode, 2)
        self.assertIn("Usage: qdp COMMAND", done.stderr)


class UsageErrorTest(ToolTest):
    def test_usage_errors_exit_2_with_a_message(self):
        cases = {
            # name: (arguments, message)
            "unknown_command": (["bless"], "qdp: unknown command 'bless'"),
            "build_without_output": (["build", "a.txt"], "qdp build: missing -o FILE.QDP"),
            "build_without_source": (["build", "-o", "A.QDP"], "qdp build: missing source file"),
            "build_with_two_sources": (["build", "a", "b", "-o", "A.QDP"], "qdp build: more than one source file"),
            "build_output_twice": (["build", "a", "-o", "A.QDP", "--output", "B.QDP"],
                                   "option '--output' is given twice"),
            "build_output_without_value": (["build", "a", "-o"], "option '--output' needs a value"),
            "build_unknown_option": (["build", "a", "-o", "A.QDP", "--fast"], "unknown option '--fast'"),
            "dump_without_file": (["dump"], "qdp dump: missing package file"),
            "dump_two_files": (["dump", "A.QDP", "B.QDP"], "qdp dump: more than one package file"),
            "info_without_file": (["info"], "qdp info: missing package file"),
            "today_method_4": (["today", "--method", "4"], "the method is 0, 1, 2 or 3"),
            "today_method_word": (["today", "--method=date"], "the method is 0, 1, 2 or 3"),
            "today_offset_word": (["today", "--offset", "two"], "the offset is a whole number"),
            "today_offset_too_far": (["today", "--offset", "40000"], "the offset is a whole number"),
            "today_plan_offset_366": (["today", "--plan-offset", "366"], "the plan offset is a day from 0 to 365"),
            "today_plan_offset_negative": (["today", "--plan-offset", "-1"], "the plan offset is a day"),
            "today_date_words": (["today", "--date", "tomorrow"], "the date is written YYYY-MM-DD"),
            "today_date_month_13": (["today", "--date", "2024-13-01"], "there is no date 2024-13-01"),
            "today_date_february_30": (["today", "--date", "2023-02-29"], "there is no date 2023-02-29"),
            "today_extra_argument": (["today", "here"], "unexpected argument 'here'"),
            "today_dir_without_value": (["today", "--dir"], "option '--dir' needs a value"),
            "today_flag_with_value": (["today", "--help=yes"], "unknown option '--help'"),
        }
        for name, (args, message) in cases.items():
            with self.subTest(name):
                done = run_qdp(*args, cwd=self.dir)
                self.assertEqual(done.returncode, 2)
                self.assertIn(message, done.stderr)
                self.assertEqual(done.stdout, "")

    def test_missing_files_fail_with_status_1(self):
        cases = {
            "build": ["build", "none.txt", "-o", "A.QDP"],
            "dump": ["dump", "NONE.QDP"],
            "info": ["info", "NONE.QDP"],
            "today": ["today", "--dir", "none"],
        }
        for name, args in cases.items():
            with self.subTest(name):
                done = run_qdp(*args, cwd=self.dir)
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"qdp {name}: cannot ", done.stderr)
                self.assertIn("No such file or directory", done.stderr)

    def test_what_is_not_a_regular_file_is_refused_without_waiting(self):
        fifo = self.dir / "X.QDP"
        os.mkfifo(fifo)
        folder = self.dir / "FOLDER.QDP"
        folder.mkdir()
        output = self.dir / "V.QDP"
        commands = {
            # command: (arguments after the file, the message's prefix)
            "info": ([], "qdp info: "),
            "dump": ([], "qdp dump: "),
            "verses": (["--module", "KJV", "-o", str(output)], "qdp: "),
        }
        for target in (fifo, folder, "/dev/null"):
            for command, (rest, prefix) in commands.items():
                with self.subTest(target=str(target), command=command):
                    # A hang on the fifo ends in the timeout and fails the test.
                    done = subprocess.run([str(QDP), command, str(target), *rest], capture_output=True, text=True,
                                          timeout=10)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stdout, "")
                    self.assertIn(f"{prefix}'{target}' is not a regular file", done.stderr)
        self.assertFalse(output.exists())


class OutputTargetTest(ToolTest):
    """What -o names is replaced only when it is a regular file or a link to
    one: a fifo, a device, a folder or a link to one of them is refused and
    left as it was, by every command that writes a package."""

    def refused_targets(self):
        """name -> (path, test of its lstat mode)"""
        fifo = self.dir / "FIFO.QDP"
        os.mkfifo(fifo)
        folder = self.dir / "FOLDER.QDP"
        folder.mkdir()
        (self.dir / "LINK.QDP").symlink_to(fifo.name)
        targets = {"fifo": (fifo, stat.S_ISFIFO), "folder": (folder, stat.S_ISDIR),
                   "link to a fifo": (self.dir / "LINK.QDP", stat.S_ISLNK)}
        try:
            # A copy of /dev/full in the test's own folder.
            os.mknod(self.dir / "FULL.QDP", stat.S_IFCHR | 0o666, os.makedev(1, 7))
            targets["device"] = (self.dir / "FULL.QDP", stat.S_ISCHR)
        except PermissionError:
            pass
        return targets

    def commands(self):
        source = self.dir / "source.txt"
        source.write_text(source_text(simple_header(), [["text A", "ref 1"]]), encoding="utf-8")
        verses = self.dir / "verses.txt"
        verses.write_text("John 3:16\n", encoding="utf-8")
        return {"build": lambda out: ["build", source, "-o", out],
                "make": lambda out: ["make", "nt", "--module", "KJV", "-o", out],
                "verses": lambda out: ["verses", verses, "--module", "KJV", "-o", out]}

    def test_what_is_not_a_regular_file_is_refused_and_kept(self):
        targets = self.refused_targets()
        for command, arguments in self.commands().items():
            for name, (path, kind) in targets.items():
                with self.subTest(command=command, target=name):
                    done = run_qdp(*arguments(path), cwd=self.dir)
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertIn(f"'{path}' is not a regular file", done.stderr)
                    self.assertTrue(kind(os.lstat(path).st_mode), f"{name} was replaced")
                    self.assertEqual([p.name for p in self.dir.iterdir() if p.name.startswith(".")], [])

    def test_a_regular_file_or_a_link_to_one_is_replaced(self):
        build = self.commands()["build"]
        (self.dir / "OLD.QDP").write_bytes(b"old")
        (self.dir / "LINKED.QDP").write_bytes(b"linked")
        (self.dir / "LINK.QDP").symlink_to("LINKED.QDP")
        (self.dir / "DANGLING.QDP").symlink_to("NOWHERE")
        for name in ("OLD.QDP", "LINK.QDP", "DANGLING.QDP", "NEW.QDP"):
            with self.subTest(name):
                done = run_qdp(*build(self.dir / name), cwd=self.dir)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertTrue(stat.S_ISREG(os.lstat(self.dir / name).st_mode))
                self.assertTrue(run_qdp("info", self.dir / name).stdout.startswith("Daily Reading"))
        self.assertEqual((self.dir / "LINKED.QDP").read_bytes(), b"linked", "the link was followed")


class InfoTest(ToolTest):
    def info_of(self, title, description, name="INFO.QDP"):
        header = ["marker ~", f"title {title}", f"description {description}"]
        _, package = self.build(source_text(header, []), name)
        return run_qdp("info", package)

    def test_info_prints_the_title_and_description(self):
        cases = {
            # name: (title, description, printed line)
            "joined": ("Proverbs", "A proverb a day.", "Proverbs: A proverb a day."),
            "code_page_850_as_utf8": ("Caf\u00e9", "Th\u00e9", "Caf\u00e9: Th\u00e9"),
            "just_fits": ("t" * 40, "d" * 209, "t" * 40 + ": " + "d" * 209),
            "too_long_gives_the_description_alone": ("t" * 40, "d" * 210, "d" * 210),
            "empty_description": ("Empty", "", "Empty: "),
        }
        for name, (title, description, line) in cases.items():
            with self.subTest(name):
                done = self.info_of(title, description)
                self.assertEqual((done.returncode, done.stdout), (0, line + "\n"))

    def test_info_reads_disabled_packages(self):
        done = self.info_of("Off", "Disabled.", name="OFF.OFF")
        self.assertEqual(done.stdout, "Off: Disabled.\n")

    def test_info_of_a_file_that_is_no_package_says_what_is_wrong(self):
        _, package = self.build(source_text(simple_header(), []))
        whole = package.read_bytes()
        cases = {
            # name: (file bytes, what the message says)
            "text_file": (b"marker ~\ntitle Not built\n", "is not a package: format byte 109"),
            "empty_file": (b"", "is not a package: "),
            "cut_package": (whole[:len(whole) // 2], "is not a package: "),
            "package_with_bytes_after_it": (whole + b"junk", "is not a package: "),
        }
        for name, (data, message) in cases.items():
            with self.subTest(name):
                odd = self.dir / "ODD.QDP"
                odd.write_bytes(data)
                done = run_qdp("info", odd)
                self.assertEqual((done.returncode, done.stdout), (1, ""))
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertTrue(done.stderr.startswith(f"qdp info: {odd} {message}"), done.stderr)

    def test_info_of_a_sample(self):
        done = run_qdp("info", SAMPLES / "DAYVERSE.QDP")
        self.assertTrue(done.stdout.startswith("Daily Verse (King James Version): "))

    def test_control_characters_reach_a_pipe_unchanged(self):
        header = simple_header(description="one\\x0D\\x0Atwo\\x1B[31m")
        _, package = self.build(source_text(header, []))
        done = subprocess.run([str(QDP), "info", str(package)], capture_output=True)
        self.assertEqual(done.stdout, b"Daily Reading: one\r\ntwo\x1b[31m\n")

    def test_control_characters_do_not_reach_a_terminal(self):
        header = simple_header(description="one\\x0D\\x0Atwo\\x1B[31m")
        _, package = self.build(source_text(header, []))
        controller, terminal = pty.openpty()
        done = subprocess.run([str(QDP), "info", str(package)], stdout=terminal, timeout=60)
        os.close(terminal)
        shown = os.read(controller, 1000)
        os.close(controller)
        self.assertEqual(done.returncode, 0)
        # The terminal itself turns the final line feed into CR LF.
        self.assertEqual(shown, b"Daily Reading: one?\r\ntwo?[31m\r\n")


if __name__ == "__main__":
    main()
