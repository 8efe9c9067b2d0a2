#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Holding the Right arrow key down in the calendar steps one month only,
# although the X server repeats the held key; releasing it and pressing
# again steps once more. Checked from pictures of the calendar: March
# 2026, one press of Right (April), Left back to March, Right held for
# 1.5 s (April again, not months later), one more press (May).
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 'x=20, y=60, cx=560, cy=420'

write_driver <<'DRIVE'
start_quillday '2026-03-01 10:00:00'
# The calendar is the menu bar's last item, right of Help.
focus_and_key "$win" alt+h Right Return
wait_until 10 has_window '^Calendar$' || fail "the calendar did not open"
calendar=$(window_named '^Calendar$')

picture() {
  sleep 0.7
  import -window "$calendar" "$WORK/$1.png" || fail "no picture of the calendar"
}
same() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]; }

picture march
focus_and_key "$calendar" Right
picture april
same march april && fail "Right did not step the month"
focus_and_key "$calendar" Left
picture march-again
same march march-again || fail "Left did not step back to March"

xdotool keydown Right
sleep 1.5
xdotool keyup Right
picture held
same april held || fail "holding Right stepped more than one month"
focus_and_key "$calendar" Right
picture may
same april may && fail "a new press after the release did not step again"
true
DRIVE
run_driver || exit 1
echo "PASS"
