#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program under an X server: day stepping, New, hiding and showing
# the menus, Exit; checked through QUILLDAY.TXT, the profile written at exit
# and a screenshot.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
# With its help library beside it the program starts without a message box.
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse, King James Version"], "-",
                lambda k: "Verse of day %d, a line long enough to wrap in the window. -John 3:%d" % (k, k))
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\", lambda k: "Question %d ____ \\word (Gen 1:%d)" % (k, k))
f.write_settings(("SaveFile", f.short(1)))
PY

write_driver <<'DRIVE'
start_quillday '2026-03-01 10:00:00'
wait_until 30 file_has QUILLDAY.TXT "Verse of day 59" || fail "first load is not slot 59: $(cat QUILLDAY.TXT)"
# CR LF line ends, two lines per reading, in search order (QUIZ before VERSE);
# the reference line is the text, a blank and the reference after the marker rules.
printf 'Daily Bible Quiz\r\nQuestion 59 ____  word (Gen 1:59)\r\nDaily Verse, King James Version\r\n' > expected
head -c "$(stat -c %s expected)" QUILLDAY.TXT | cmp -s - expected || fail "text file: $(od -c QUILLDAY.TXT | head)"

focus_and_key "$win" ctrl+Right
wait_until 30 file_has QUILLDAY.TXT "Verse of day 60" || fail "Ctrl+Right did not show slot 60"
focus_and_key "$win" ctrl+Left ctrl+Left
wait_until 30 file_has QUILLDAY.TXT "Verse of day 58" || fail "Ctrl+Left twice did not show slot 58"
focus_and_key "$win" ctrl+Home
wait_until 30 file_has QUILLDAY.TXT "Verse of day 59" || fail "Ctrl+Home did not show slot 59"
focus_and_key "$win" ctrl+Right
wait_until 30 file_has QUILLDAY.TXT "Verse of day 60" || fail "Ctrl+Right after reset"
focus_and_key "$win" ctrl+n
wait_until 30 file_has QUILLDAY.TXT "Verse of day 59" || fail "Ctrl+N did not return to today"

before=$(geometry "$win")
settled_picture "$win" "$WORK/menus.png"
focus_and_key "$win" ctrl+m
changed_picture "$win" "$WORK/menus.png" "$WORK/no-menus.png"
hidden=$(window_named '^Quillday$')
[ -n "$hidden" ] || fail "the window disappeared when the menus were hidden"
focus_and_key "$hidden" ctrl+m
wait_until 30 has_window '^Quillday$' || fail "the window disappeared when the menus were shown"
win=$(window_named '^Quillday$')
changed_picture "$win" "$WORK/no-menus.png" "$WORK/menus-again.png"
after=$(geometry "$win")
[ "$before" = "$after" ] || fail "hide and show menus moved the window: $before -> $after"

import -window root "$WORK/shot.png" || fail "no screenshot"
[ "$(colours "$WORK/shot.png")" -gt 20 ] || fail "the screenshot shows no text"

exit_quillday
DRIVE
run_driver || exit 1

python3 - <<'PY' || exit 1
import fixtures as f
keys = f.read_profile("QUILLDAY.INI")["Quillday"]
assert keys["x"] == f.long(10), keys["x"]
assert keys["y"] == f.long(20), keys["y"]
assert keys["cx"] == f.long(500), keys["cx"]
assert keys["cy"] == f.long(400), keys["cy"]
assert keys["HideMenu"] == f.short(0), keys["HideMenu"]
assert keys["QuoteMethod"] == f.long(3)
PY
echo "PASS"
