#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Where the main window stands, on a bare X server and under a window
# manager (QD_WM): the stored x, y, cx, cy are the whole window with its
# decorations (y up from the bottom of the screen) at start-up, after
# hiding and showing the menus, after the user moves and resizes the
# window (no jump back), after maximizing, minimizing and restoring (the
# window manager's buttons, pressed more than once), and at exit; a bad
# stored placement gives the whole screen, title bar and borders on it.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 100 100 420 380

write_driver <<'DRIVE'
rectangle_is() { [ "$(pm_rectangle "$win")" = "$1" ]; }

# expect_rectangle WHAT "X Y CX CY": the window with its decorations stands there.
expect_rectangle() {
  wait_until 30 rectangle_is "$2" || fail "$1: the window stands at $(pm_rectangle "$win"), not $2"
}

# title_bar_button OFFSET: clicks the window manager's title bar OFFSET
# pixels left of the window's right edge (openbox: 43 iconify, 27 maximize).
title_bar_button() {
  local x y width height
  read -r x y width height < <(outer_geometry "$win")
  xdotool mousemove $((x + width - $1)) $((y + 10)) click 1
}

start_quillday '2026-03-01 10:00:00'
expect_rectangle "at start-up" "100 100 420 380"

settled_picture "$win" "$WORK/menus.png"
focus_and_key "$win" ctrl+m
changed_picture "$win" "$WORK/menus.png" "$WORK/no-menus.png"
expect_rectangle "with the menus hidden" "100 100 420 380"
focus_and_key "$win" ctrl+m
changed_picture "$win" "$WORK/no-menus.png" "$WORK/menus-again.png"
expect_rectangle "with the menus shown again" "100 100 420 380"

# The user moves the window by 60 right and 40 down, then makes it 20
# wider and 10 higher from its lower-right corner.
if under_window_manager; then
  read -r x y width height < <(outer_geometry "$win")
  drag $((x + 150)) $((y + 10)) 60 40
else
  read -r x y width height < <(geometry "$win")
  xdotool windowmove "$win" $((x + 60)) $((y + 40))
fi
expect_rectangle "after the first move" "160 60 420 380"
stays 2 rectangle_is "160 60 420 380" || fail "after the first move the window jumped to $(pm_rectangle "$win")"
if under_window_manager; then
  read -r x y width height < <(outer_geometry "$win")
  drag $((x + width - 2)) $((y + height - 2)) 20 10
else
  read -r x y width height < <(geometry "$win")
  xdotool windowsize "$win" $((width + 20)) $((height + 10))
fi
expect_rectangle "after resizing" "160 50 440 390"
stays 2 rectangle_is "160 50 440 390" || fail "after resizing the window jumped to $(pm_rectangle "$win")"

if under_window_manager; then
  for press in 1 2; do
    title_bar_button 27
    expect_rectangle "maximized ($press)" "0 0 1024 768"
    title_bar_button 27
    expect_rectangle "restored ($press)" "160 50 440 390"
  done
  title_bar_button 43
  wait_until 5 bash -c "xwininfo -id $win | grep -q IsUnMapped" || fail "the window was not minimized"
  xdotool windowactivate --sync "$win"
  expect_rectangle "restored from the minimized state" "160 50 440 390"
  title_bar_button 27
  expect_rectangle "maximized before exit" "0 0 1024 768"
fi
exit_quillday
DRIVE
run_driver || exit 1

if [ -n "${QD_WM:-}" ]; then expected="0 0 1024 768"; else expected="160 50 440 390"; fi
python3 - $expected <<'PY' || exit 1
import sys, fixtures as f
keys = f.read_profile("QUILLDAY.INI")["Quillday"]
x, y, cx, cy = (int(v) for v in sys.argv[1:])
saved = [keys[k] for k in ("x", "y", "cx", "cy")]
assert saved == [f.long(x), f.long(y), f.long(cx), f.long(cy)], ("stored at exit", saved, sys.argv[1:])
PY

# A stored placement the rule refuses (a width below 40) gives the whole
# screen: the title bar at its top, the bottom border at its bottom.
python3 -c 'import fixtures as f; f.write_settings(x=100, y=100, cx=10, cy=380)'
write_driver <<'DRIVE'
start_quillday '2026-03-01 10:00:00'
rectangle_is() { [ "$(pm_rectangle "$win")" = "$1" ]; }
wait_until 30 rectangle_is "0 0 1024 768" || fail "whole screen: $(pm_rectangle "$win")"
read -r x y width height < <(geometry "$win")
[ "$y" -gt 0 ] || ! under_window_manager || fail "the title bar is above the screen: the client starts at $y"
exit_quillday
DRIVE
run_driver || exit 1
python3 - <<'PY' || exit 1
import fixtures as f
keys = f.read_profile("QUILLDAY.INI")["Quillday"]
assert [keys[k] for k in ("x", "y", "cx", "cy")] == [f.long(0), f.long(0), f.long(1024), f.long(768)], keys
PY
echo "PASS"
