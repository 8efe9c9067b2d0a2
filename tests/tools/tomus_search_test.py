# SPDX-License-Identifier: GPL-2.0-or-later
"""Tomus's word search against counts made here from the module's text.

The King James text comes from diatheke (Debian's SWORD command line), one
verse a line after its reference; this test splits it into words itself
(runs of letters and digits, letter case ignored) and works out which
verses each search must find. Tomus must list exactly those verses, in
order, and end with their count. Also: the search index kept in the cache
is rebuilt when damaged or foreign, and a cache that cannot be written
only costs speed. A search answered from the cache alone follows every
change to a private SWORD installation: a module added, a configuration
changed, a data file touched.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOMUS = os.path.join(os.environ["TOMUS_BUILD"], "tools", "tomus", "tomus")
MODULE = "engKJV2006eb"
VERSE_LINE = re.compile(r"^\s*((?:[1-3I]+ )?[A-Za-z][A-Za-z ]*? \d+:\d+): (.*)$")
TOMUS_LINE = re.compile(r"^((?:[1-3I]+ )?[A-Za-z][A-Za-z ]*? \d+:\d+) ")
WORD = re.compile(r"[^\W_]+")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def read_bible():
    """[(reference, book, words)] for every verse, in order."""
    text = subprocess.run(["diatheke", "-b", MODULE, "-f", "plain", "-k", "Gen 1:1-Rev 22:21"],
                          capture_output=True, text=True, check=True).stdout
    verses = []
    for line in text.splitlines():
        match = VERSE_LINE.match(line)
        if match:
            reference = match.group(1)
            verses.append((reference, reference.rsplit(" ", 1)[0], WORD.findall(match.group(2).lower())))
    return verses


def expected(verses, words, mode, books):
    found = []
    for reference, book, tokens in verses:
        if books is not None and book not in books:
            continue
        if mode == "all":
            hit = all(w in tokens for w in words)
        elif mode == "any":
            hit = any(w in tokens for w in words)
        else:
            hit = any(tokens[i:i + len(words)] == words for i in range(len(tokens) - len(words) + 1))
        if hit:
            found.append(reference)
    return found


def tomus(*arguments, env):
    return subprocess.run([TOMUS, *arguments], capture_output=True, text=True, env=env)


def listed(output):
    lines = output.splitlines()
    return [TOMUS_LINE.match(line).group(1) if TOMUS_LINE.match(line) else line for line in lines[:-1]], lines[-1:]


def check_installation_changes(work, verses):
    """A private SWORD installation (SWORD_PATH) is changed between searches;
    each search must answer for the installation as it is then, though the
    one before it may have been answered from the cache."""
    system = "/usr/share/sword"
    root = os.path.join(work, "sword")
    os.makedirs(os.path.join(root, "mods.d"))
    for module in ("engKJV2006eb", "engWEB2015eb"):
        shutil.copytree(os.path.join(system, "modules", "texts", "ztext", module),
                        os.path.join(root, "modules", "texts", "ztext", module))
    env = dict(os.environ, SWORD_PATH=root, HOME=work, XDG_CACHE_HOME=os.path.join(work, "private-cache"))
    kjv_conf = os.path.join(root, "mods.d", "engKJV2006eb.conf")
    kjv_data = os.path.join(root, "modules", "texts", "ztext", "engKJV2006eb", "nt.bzz")
    charity = len(expected(verses, ["charity"], "all", None))
    kjv_count = "%d matching verses\n" % charity

    def install(name):
        shutil.copy(os.path.join(system, "mods.d", name + ".conf"), os.path.join(root, "mods.d"))

    def rename_kjv():
        with open(kjv_conf) as file:
            text = file.read()
        with open(kjv_conf, "w") as file:
            file.write(text.replace("Abbreviation=KJV", "Abbreviation=KJVX"))

    # Each row: a name | a change made before the searches | the arguments |
    # what standard output ends with | the exit status | standard error.
    changes = [
        ("only the WEB installed: it is the default", lambda: install("engWEB2015eb"), ["--search", "charity"],
         "0 matching verses\n", 1, ""),
        ("the KJV added: it becomes the default", lambda: install("engKJV2006eb"), ["--search", "charity"],
         kjv_count, 0, ""),
        ("the KJV by its abbreviation", lambda: None, ["--search", "charity", "--module", "KJV"], kjv_count, 0, ""),
        ("the KJV's abbreviation changed", rename_kjv, ["--search", "charity", "--module", "KJV"], "", 1,
         'tomus: the Bible module "KJV" is not installed; apt install sword-text-kjv\n'),
        ("the KJV by its new abbreviation", lambda: None, ["--search", "charity", "--module", "KJVX"], kjv_count, 0,
         ""),
        ("a KJV data file touched", lambda: os.utime(kjv_data, ns=(0, 10**18)),
         ["--search", "charity", "--module", "KJVX"], kjv_count, 0,
         "tomus: rebuilt the search index: the index file was made from another version of the module\n"),
    ]
    for name, change, arguments, output, status, error in changes:
        change()
        first = tomus(*arguments, env=env)
        check(first.stdout.endswith(output) and first.returncode == status and first.stderr == error,
              "%s: %d %r, standard error %r" % (name, first.returncode, first.stdout[-40:], first.stderr))
        again = tomus(*arguments, env=env)
        again_error = "" if "rebuilt" in error else error
        check(again.stdout == first.stdout and again.returncode == status and again.stderr == again_error,
              "%s, asked again: %d %r, standard error %r" % (name, again.returncode, again.stdout[-40:],
                                                              again.stderr))


def main():
    work = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"), XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    verses = read_bible()
    check(len(verses) == 31102, "diatheke gave %d verses of the King James text" % len(verses))
    book_order = []
    for _, book, _ in verses:
        if not book_order or book_order[-1] != book:
            book_order.append(book)
    old_testament = set(book_order[:book_order.index("Matthew")])
    new_testament = set(book_order[book_order.index("Matthew"):])

    # Each row: a name | the words | the kind of search | the limit.
    searches = [
        ("a common word", "love", "all", None),
        ("a word in capitals and lower case", "LORD", "all", None),
        ("a rare word", "Zerubbabel", "all", None),
        ("all of three words", "faith hope charity", "all", None),
        ("all of two words, punctuation typed", "grace, peace!", "all", None),
        ("any of two words", "Bethlehem Nazareth", "any", None),
        ("a phrase", "in the beginning", "phrase", None),
        ("a phrase of two words", "Jesus wept", "phrase", None),
        ("a phrase whose words also come apart", "the son of man", "phrase", None),
        ("a word in the New Testament", "love", "all", "NT"),
        ("a word in the Old Testament", "love", "all", "OT"),
        ("a word in one book, by abbreviation", "love", "all", "1 John"),
        ("a phrase in one book", "the LORD is my", "phrase", "Ps"),
    ]
    limits = {None: None, "NT": new_testament, "OT": old_testament, "1 John": {"I John"}, "Ps": {"Psalms"}}
    for name, words, mode, limit in searches:
        arguments = ["--search", words] + (["--" + mode] if mode != "all" else []) + (["--book", limit] if limit else [])
        want = expected(verses, WORD.findall(words.lower()), mode, limits[limit])
        result = tomus(*arguments, env=env)
        got, last = listed(result.stdout)
        count_line = "%d matching %s" % (len(want), "verse" if len(want) == 1 else "verses")
        check(got == want, "%s: Tomus listed %d verses, the text has %d%s" % (
            name, len(got), len(want), "" if len(got) != len(want) else " (others)"))
        check(last == [count_line], "%s: last line %r, want %r" % (name, last, count_line))
        check(result.returncode == (0 if want else 1), "%s: exit status %d" % (name, result.returncode))
        print("%-40s %5d verses" % (name, len(want)))

    # Nothing found: the count is 0 and the status 1.
    result = tomus("--search", "xylophone", env=env)
    check(result.stdout == "0 matching verses\n" and result.returncode == 1, "no match: %r %d" % (
        result.stdout, result.returncode))

    # The index in the cache: damaged, foreign or truncated files are
    # rebuilt and the answer stays right.
    index = os.path.join(work, "cache", "tomus", MODULE + ".index")
    check(os.path.getsize(index) > 1000000, "no index was kept at %s" % index)
    reference = tomus("--search", "love", env=env).stdout
    damages = [
        ("a byte changed in the body", lambda data: data[:len(data) // 2] + bytes([data[len(data) // 2] ^ 0xFF]) +
         data[len(data) // 2 + 1:], "the index file is damaged"),
        ("cut short", lambda data: data[:len(data) // 3], "the index file is damaged"),
        ("another program's file", lambda data: b"\x7fELF" + data[4:], "the index file is not an index"),
        ("made from another version", lambda data: data.replace(b"version", b"VERSION", 1),
         "the index file was made from another version of the module"),
    ]
    for name, damage, reason in damages:
        with open(index, "rb") as file:
            data = file.read()
        with open(index, "wb") as file:
            file.write(damage(data))
        result = tomus("--search", "love", env=env)
        check(result.stdout == reference, "index %s: the results changed" % name)
        check(result.stderr == "tomus: rebuilt the search index: %s\n" % reason, "index %s: %r" % (name, result.stderr))
        again = tomus("--search", "love", env=env)
        check(again.stderr == "" and again.stdout == reference, "index %s: not rebuilt for good: %r" % (
            name, again.stderr))
    check(not [f for f in os.listdir(os.path.dirname(index)) if f.startswith(".")],
          "a temporary index file was left behind")

    # A cache that cannot be written: the search still answers.
    blocked = dict(env, XDG_CACHE_HOME=os.path.join(work, "file-not-folder"))
    open(blocked["XDG_CACHE_HOME"], "w").close()
    result = tomus("--search", "love", env=blocked)
    check(result.stdout == reference, "unwritable cache: the results changed")
    check("could not write the search index" in result.stderr, "unwritable cache: %r" % result.stderr)

    check_installation_changes(work, verses)

    print("tomus_search: %s" % ("all passed" if not failures else "%d failures" % len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
