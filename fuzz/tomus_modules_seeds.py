#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a few records of installed modules into the folder given, as the
seed corpus of tomus_modules_fuzz: the text format Tomus keeps in its cache
("modules"), with paths that do not exist and variables that are unset, so
that their recorded states hold wherever the fuzzer runs."""
import os
import sys

SEEDS = {
    "one-module": "tomus-modules 1\n"
                  "variable\tTOMUS_FUZZ_UNSET\tunset\n"
                  "watch\t/nonexistent/mods.d\tmissing\n"
                  "module\tengKJV2006eb\tKJV\t14.3\t/usr/share/sword/modules/texts/ztext/engKJV2006eb/\n",
    "two-modules": "tomus-modules 1\n"
                   "watch\t/nonexistent/sword.conf\tmissing\n"
                   "watch\t/nonexistent/.sword/mods.d\tmissing\n"
                   "module\tengKJV2006eb\tKJV\t14.3\t/data/kjv/\n"
                   "module\tengWEB2015eb\tWEB\t?\t\n",
    "empty": "tomus-modules 1\n",
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(folder, "seed-" + name), "w") as file:
            file.write(text)


if __name__ == "__main__":
    main()
