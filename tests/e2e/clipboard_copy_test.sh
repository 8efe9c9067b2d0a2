#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Copy verses in the real program under an X server: Ctrl+C puts the shown
# day on the desktop clipboard, and another program (xclip) reads exactly
# that text, in UTF-8, while Quillday runs.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
# With its help library the program starts without a help warning.
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["T\u00e4glicher Vers, King James Version"], "-",
                lambda k: "Verse of day %d. -John 3:%d" % (k, k))
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\", lambda k: "Question %d ____ \\word (Gen 1:%d)" % (k, k))
f.write_settings()
PY

write_driver <<'DRIVE'
USER_INI="$WORK/OS2.INI" start_quillday '2026-03-01 10:00:00'
focus_and_key "$win" ctrl+c
# Slot 59 of both packages, in the order of the directory search: the
# quiz's hidden answer is copied too; the verse's text ends in a blank
# and its reference keeps the dash the marker rules give it.
printf 'Daily Bible Quiz\nQuestion 59 ____  word (Gen 1:59)\n\nT\xc3\xa4glicher Vers, King James Version\nVerse of day 59.  - John 3:59\n\n' > expected
wait_until 30 bash -c 'xclip -o -selection clipboard > clip.txt && cmp -s clip.txt expected' ||
  fail "clipboard text: $(od -c clip.txt | head -20)"
kill -0 "$app_pid" || fail "Quillday ended"
exit_quillday
DRIVE
run_driver || exit 1
echo "PASS"
