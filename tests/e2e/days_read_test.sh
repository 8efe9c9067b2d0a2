#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Keeping a reading plan, through the keyboard and what a screen reader sees
# (AT-SPI on a private session bus): Ctrl+E marks the shown plan day read
# in QUILLDAY.INI and on the page's title line, and the mark is there again
# after a restart; Plan Progress shows the figures of the planted profile
# and its "Go to first unread day" shows that day; Start at login writes an
# autostart entry that names this folder (whose name holds a space, a
# dollar and a percent sign) and removes it again.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

folder="$work/plan folder \$HOME %f"
mkdir -p "$folder"
cd "$folder"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible"], "~", lambda k: "Plan reading %d ~Gen %d" % (k, k + 1),
                "A plan through the Bible.")
bits = bytearray(46)
for day in range(10):
    bits[day // 8] |= 1 << (day % 8)
f.write_settings(("PLAN.QDP_read", bytes(bits)), x=20, y=60, cx=560, cy=420)
PY

write_driver <<'DRIVE'
cd "$WORK/plan folder \$HOME %f"
export XDG_CONFIG_HOME="$WORK/config"
start_accessibility

seen() { /usr/bin/python3 "$fixtures/atspi_dump.py" quillday "$@"; }
# The page of the main window, whose title names the shown day while a day
# offset is in force.
page() { seen "$(xdotool getwindowname "$win")" | awk -F'\t' '$1 == "document frame" { print $4 }'; }
page_has() { page | grep -F -- "$1" >/dev/null; }
# read_days: the plan days marked read in QUILLDAY.INI, e.g. "0 1 2".
read_days() {
  python3 -c 'import fixtures as f
bits = f.read_profile("QUILLDAY.INI")["Quillday"].get("PLAN.QDP_read", b"")
print(len(bits), *[d for d in range(len(bits) * 8) if bits[d // 8] >> (d % 8) & 1])'
}
title_is() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]; }
gone() { ! xdotool search --onlyvisible --name "$1" | grep -q .; }
mark=$'Through the Bible \u25a0 read'

start_quillday '2026-01-21 10:00:00'
wait_until 20 page_has "Plan reading 20" || fail "the page tells no plan day 20: $(page)"
page_has "$mark" && fail "an unread day carries the mark"
focus_and_key "$win" ctrl+e
wait_until 30 bash -c '[ "$('"$(declare -f read_days)"'; read_days)" = "46 0 1 2 3 4 5 6 7 8 9 20" ]' ||
  fail "Ctrl+E stored: $(read_days)"
wait_until 30 page_has "$mark" || fail "the marked day's title does not tell it: $(page)"
exit_quillday

start_quillday '2026-01-21 10:05:00'
wait_until 20 page_has "$mark" || fail "after a restart the mark is gone: $(page)"

focus_and_key "$win" alt+s p
wait_until 30 has_window '^Plan Progress$' || fail "Plan Progress did not open"
tree=$(seen "Plan Progress")
for line in $'label\tDays read: 11 of 365' $'label\tCurrent run: 1 day' $'label\tUnread before the shown day: 10' \
  $'list\tPlans' $'list item\tThrough the Bible, PLAN.QDP' $'push button\tGo to first unread day\tfocusable' \
  $'push button\tClose\t' 'Read: days 1-10, 21. Shown: day 21.' \
  $'document frame\tPlan Progress\tfocusable\tColumns are weeks. Green: read, grey: unread, ringed: the shown day.'; do
  grep -q -F -- "$line" <<<"$tree" || { echo "$tree" >&2; fail "Plan Progress: no \"$line\""; }
done
focus_and_key "$(window_named '^Plan Progress$')" alt+g
wait_until 30 gone '^Plan Progress$' || fail "Go to first unread day left the dialog open"
wait_until 30 page_has "Plan reading 10" || fail "the first unread day is not shown: $(page)"
wait_until 30 title_is "Quillday - Sun Jan 11, 2026" ||
  fail "the title does not name the first unread day: $(xdotool getwindowname "$win")"
page_has "$mark" && fail "the first unread day carries the mark"

entry="$XDG_CONFIG_HOME/autostart/quillday.desktop"
focus_and_key "$win" alt+o o
wait_until 30 test -f "$entry" || fail "Start at login wrote no entry"
# The entry's command as a launcher reads it: the string value, then the
# quoting rules of the Exec key.
/usr/bin/python3 - "$entry" "$(realpath "$quillday")" "$PWD" <<'PY' || fail "the entry does not start this folder: $(cat "$entry")"
import sys
from gi.repository import GLib
entry, program, folder = sys.argv[1:]
keys = GLib.KeyFile()
keys.load_from_file(entry, GLib.KeyFileFlags.NONE)
exec_line = keys.get_string("Desktop Entry", "Exec").replace("%%", "%")
argv = GLib.shell_parse_argv(exec_line)[1]
sys.exit(0 if argv == [program, "--dir", folder] else f"{argv} != {[program, '--dir', folder]}")
PY
focus_and_key "$win" alt+o o
wait_until 30 test ! -e "$entry" || fail "Start at login again left the entry"
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
