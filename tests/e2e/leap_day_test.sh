#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# 29 February of a leap year in the real program, its clock set to the last
# seconds of 28 February 2028: at the change of date a verse package shows
# its own 29 February reading (its last slot), one without it shows 28
# February's, and a reading plan begun on 1 December shows its 28 February
# day again; 1 March goes on with the plan's next day. While a day step is
# in force the title names the day shown, and says "Quillday" again after
# Day reset and New. Checked through QUILLDAY.TXT and the window's title.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible in a Year"], "", lambda k: "Plan day %d." % (k + 1) if k < 365 else "")
f.write_package("SHORT.QDP", ["Short Verse"], "-", lambda k: "Short of day %d. -Ps 1:1" % k if k < 365 else "")
f.write_package("VERSE.QDP", ["Daily Verse"], "-", lambda k: "Verse of day %d. -John 3:16" % k)
f.write_settings(("SaveFile", f.short(1)), ("PlanOffset", f.short(334)))
PY

write_driver <<'DRIVE'
# shows PLAN SHORT VERSE: QUILLDAY.TXT holds these three readings.
shows() {
  file_has QUILLDAY.TXT "Plan day $1." && file_has QUILLDAY.TXT "Short of day $2." &&
    file_has QUILLDAY.TXT "Verse of day $3."
}
title_is() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]; }
# step KEY PLAN SHORT VERSE TITLE: the key, then the readings and the title.
step() {
  focus_and_key "$win" "$1"
  wait_until 30 shows "$2" "$3" "$4" || fail "$1: not plan $2, short $3, verse $4: $(cat QUILLDAY.TXT)"
  wait_until 5 title_is "$5" || fail "$1: title \"$(xdotool getwindowname "$win")\", not \"$5\""
}

start_quillday '2028-02-28 12:00:00'
wait_until 30 shows 90 58 58 || fail "28 February: $(cat QUILLDAY.TXT)"
exit_quillday

# The change of date to 29 February (Update Daily is on).
start_quillday '2028-02-28 23:59:58'
wait_until 15 shows 90 58 365 || fail "29 February: $(cat QUILLDAY.TXT)"
title_is Quillday || fail "29 February without a step: title $(xdotool getwindowname "$win")"

step ctrl+Right 91 59 59 "Quillday - Wed Mar 1, 2028"
step ctrl+Left 90 58 365 "Quillday"  # back on today with the offset 0, but no reset
step ctrl+Left 90 58 58 "Quillday - Mon Feb 28, 2028"
step ctrl+Left 89 57 57 "Quillday - Sun Feb 27, 2028"
step ctrl+Home 90 58 365 "Quillday"
step ctrl+Right 91 59 59 "Quillday - Wed Mar 1, 2028"
step ctrl+n 90 58 365 "Quillday"
exit_quillday

# The change of date to 1 March: the plan goes on with its next day.
start_quillday '2028-02-29 23:59:58'
wait_until 15 shows 91 59 59 || fail "1 March: $(cat QUILLDAY.TXT)"
exit_quillday
DRIVE
run_driver || exit 1
echo "PASS"
