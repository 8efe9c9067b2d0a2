#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Topmost on: within a second or two the main window comes back above a
# window that covered it, and it rises together with the windows it owns:
# an open dialog and a message box stay above it, on a bare X server and
# under a window manager (QD_WM).
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 100 100 420 380 Topmost=1

write_driver <<'DRIVE'
# above LOWER UPPER: the window UPPER is stacked above LOWER.
above() {
  local lower upper
  read -r lower upper < <(python3 -m stacking "$1" "$2")
  [ "$upper" -gt "$lower" ]
}

start_quillday '2026-03-01 10:00:00'
main=$win
# Another program's window over the whole screen, on top of it.
xmessage -geometry 1024x768+0+0 -title cover "A window over Quillday" >"$WORK/cover.log" 2>&1 &
wait_until 20 has_window '^cover$' ||
  fail "no covering window: $(cat "$WORK/cover.log"; for w in $(xdotool search --name '^cover$'); do xwininfo -id "$w"; done)"
covering=$(window_named '^cover$')

wait_until 5 above "$covering" "$main" || fail "Topmost did not bring the main window above the covering one"

# Program Settings is open: each second the main window rises, and the
# dialog with it.
focus_and_key "$main" ctrl+g
wait_until 30 has_window '^Program Settings$' || fail "Program Settings did not open"
dialog=$(window_named '^Program Settings$')
# Over two rises and more, neither may come out of place.
stays 2.5 above "$main" "$dialog" || fail "the main window rose over its own dialog"
above "$covering" "$main" || fail "the main window did not stay above the covering window"
xdotool windowraise "$covering"
wait_until 5 above "$covering" "$main" || fail "the main window did not rise again over the covering window"
wait_until 5 above "$main" "$dialog" || fail "the dialog did not rise with the main window"

# A message box of the dialog (Save's confirmation, captioned like the
# dialog) stays above both.
focus_and_key "$dialog" alt+s
wait_until 30 has_other_window '^Program Settings$' "$dialog" || fail "no message box after Save"
box=$(other_window '^Program Settings$' "$dialog")
box_on_top() { above "$dialog" "$box" && above "$main" "$box"; }
stays 2.5 box_on_top || fail "the message box went below its dialog or the main window: $(python3 -m stacking "$main" "$dialog" "$box")"
xdotool key Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." ||
  fail "Program Settings did not close"
exit_quillday
DRIVE
run_driver || exit 1
echo "PASS"
