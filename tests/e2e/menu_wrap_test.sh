#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# At narrow widths the menu bar wraps its items onto further rows: made 250
# pixels wide, the window's menu bar grows to two rows, and the date (the
# calendar item) is on its second row, where a click opens the calendar.
# The bar's height is read from a picture: the bar is grey, the page below
# it white.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 20 60 560 420

write_driver <<'DRIVE'
# bar_height: the height of the grey menu bar at the top of the window's
# own area, down to the white page.
bar_height() {
  settled_picture "$win" "$WORK/bar.png"
  convert "$WORK/bar.png" -crop 1x200+2+0 +repage txt:- |
    awk -F'[,:]' 'NR > 1 && /#FFFFFF/ {print $2; found = 1; exit} END {if (!found) print 0}'
}

start_quillday '2026-03-01 10:00:00'
one_row=$(bar_height)
[ "$one_row" -gt 10 ] || fail "no menu bar found: $one_row"
read -r x y width height < <(geometry "$win")
xdotool windowsize "$win" 250 "$height"
is_narrow() { [ "$(geometry "$win" | awk '{print $3}')" = 250 ]; }
wait_until 30 is_narrow || fail "the window is not 250 pixels wide: $(geometry "$win")"
wrapped() { [ "$(bar_height)" -ge $((2 * one_row - 2)) ]; }
wait_until 30 wrapped || fail "the menu bar did not wrap: $(bar_height) pixels high, one row is $one_row"
read -r x y width height < <(geometry "$win")
xdotool mousemove $((x + 20)) $((y + one_row + one_row / 2)) click 1
wait_until 30 has_window '^Calendar$' || fail "no calendar item at the start of the second row"
true
DRIVE
run_driver || exit 1
echo "PASS"
