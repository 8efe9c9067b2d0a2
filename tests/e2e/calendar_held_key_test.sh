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
verse_folder 20 60 560 420

write_driver <<'DRIVE'
start_quillday '2026-03-01 10:00:00'
# The calendar is the menu bar's last item, right of Help.
focus_and_key "$win" alt+h Right Return
wait_until 30 has_window '^Calendar$' || fail "the calendar did not open"
calendar=$(window_named '^Calendar$')

shot() { echo "$WORK/$1.png"; }

settled_picture "$calendar" "$(shot march)"
focus_and_key "$calendar" Right
wait_until 30 picture_differs "$calendar" "$(shot march)" "$(shot april)" || fail "Right did not step the month"
settled_picture "$calendar" "$(shot april)"
focus_and_key "$calendar" Left
picture_becomes "$calendar" "$(shot march)" "$(shot march-again)" || fail "Left did not step back to March"

# The key is held for a time: the X server repeats it meanwhile.
xdotool keydown Right
sleep 1.5
xdotool keyup Right
picture_becomes "$calendar" "$(shot april)" "$(shot held)" || fail "holding Right did not show April"
stays 0.7 picture_same_as "$calendar" "$(shot april)" "$(shot held)" ||
  fail "holding Right stepped more than one month"
focus_and_key "$calendar" Right
wait_until 30 picture_differs "$calendar" "$(shot april)" "$(shot may)" ||
  fail "a new press after the release did not step again"
true
DRIVE
run_driver || exit 1
echo "PASS"
