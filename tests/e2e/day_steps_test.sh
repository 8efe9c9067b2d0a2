#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Day steps move the shown date one calendar day, and the page holds that
# date's readings: from 31 December 2026 into January 2027, and from 2
# March 2028 back over 29 February (whose own verse, the package's last
# slot, shows when stepped to). Ctrl+E marks the plan day of the date in
# the title, and Plan Progress's "Go to first unread day" names the date it
# went to in the title and shows that date's readings. Checked through
# QUILLDAY.TXT, the window's title and the marks in QUILLDAY.INI.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible in a Year"], "", lambda k: "Plan day %d." % (k + 1) if k < 365 else "")
f.write_package("VERSE.QDP", ["Daily Verse"], "-", lambda k: "Verse of slot %d. -John 3:16" % k)
f.write_settings(("SaveFile", f.short(1)), ("PlanOffset", f.short(0)))
PY

write_driver <<'DRIVE'
# shows PLAN VERSE: QUILLDAY.TXT holds plan day PLAN (counted from 1) and
# the verse of slot VERSE.
shows() { file_has QUILLDAY.TXT "Plan day $1." && file_has QUILLDAY.TXT "Verse of slot $2."; }
title_is() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]; }
# step KEY TITLE PLAN VERSE: the key, then the title and the readings.
step() {
  focus_and_key "$win" "$1"
  wait_until 30 title_is "$2" || fail "$1: title \"$(xdotool getwindowname "$win")\", not \"$2\""
  wait_until 30 shows "$3" "$4" || fail "$2: not plan day $3 and verse $4: $(cat QUILLDAY.TXT)"
}
# read_days: the plan days (counted from 0) marked read in QUILLDAY.INI.
read_days() {
  python3 -c 'import fixtures as f
bits = f.read_profile("QUILLDAY.INI")["Quillday"].get("PLAN.QDP_read", b"")
print(*[d for d in range(len(bits) * 8) if bits[d // 8] >> (d % 8) & 1])'
}
days_read_are() { [ "$(read_days)" = "$1" ]; }
# mark_read DAYS: Ctrl+E, then the marks in QUILLDAY.INI are DAYS.
mark_read() {
  focus_and_key "$win" ctrl+e
  wait_until 30 days_read_are "$1" || fail "Ctrl+E: the marks are \"$(read_days)\", not \"$1\""
}
gone() { ! xdotool search --onlyvisible --name "$1" | grep -q .; }

# Over the end of a common year.
start_quillday '2026-12-31 12:00:00'
wait_until 30 shows 365 364 || fail "31 December: $(cat QUILLDAY.TXT)"
step ctrl+Right "Quillday - Fri Jan 1, 2027" 1 0
step ctrl+Right "Quillday - Sat Jan 2, 2027" 2 1
mark_read "1"
step ctrl+Left "Quillday - Fri Jan 1, 2027" 1 0
mark_read "0 1"
step ctrl+Left "Quillday" 365 364
step ctrl+Left "Quillday - Wed Dec 30, 2026" 364 363
exit_quillday

# Back over 29 February 2028, which shows the verse of its own slot and 28
# February's plan day again.
start_quillday '2028-03-02 12:00:00'
wait_until 30 shows 61 60 || fail "2 March: $(cat QUILLDAY.TXT)"
step ctrl+Left "Quillday - Wed Mar 1, 2028" 60 59
step ctrl+Left "Quillday - Tue Feb 29, 2028" 59 365
mark_read "0 1 58"
step ctrl+Left "Quillday - Mon Feb 28, 2028" 59 58
step ctrl+Left "Quillday - Sun Feb 27, 2028" 58 57
mark_read "0 1 57 58"
step ctrl+Right "Quillday - Mon Feb 28, 2028" 59 58
step ctrl+Right "Quillday - Tue Feb 29, 2028" 59 365
step ctrl+Right "Quillday - Wed Mar 1, 2028" 60 59
exit_quillday

# Go to first unread day from 18 December 2026: plan day 3 is 3 January.
start_quillday '2026-12-18 12:00:00'
wait_until 30 shows 352 351 || fail "18 December: $(cat QUILLDAY.TXT)"
focus_and_key "$win" alt+s p
wait_until 30 has_window '^Plan Progress$' || fail "Plan Progress did not open"
focus_and_key "$(window_named '^Plan Progress$')" alt+g
wait_until 30 gone '^Plan Progress$' || fail "Go to first unread day left the dialog open"
wait_until 30 title_is "Quillday - Sun Jan 3, 2027" ||
  fail "Go to first unread day: title \"$(xdotool getwindowname "$win")\""
wait_until 30 shows 3 2 || fail "3 January: $(cat QUILLDAY.TXT)"
exit_quillday
DRIVE
run_driver || exit 1
echo "PASS"
