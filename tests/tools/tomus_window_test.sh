#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Tomus's window under an X server, on a private session bus, beside
# Quillday: a reference sent by the program's concordance link (the link
# code of src/links run by links_driver, while Quillday's window has the
# focus) is shown and brings Tomus to the front with the focus; Back and Forward step through
# what was shown; the translation chosen is remembered for the next start.
# Arguments: the build directory, the source directory.
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/common.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/lib/links.sh"

cd "$work"
plan_folder

write_driver <<'DRIVE'
source "$SOURCE/tests/e2e/lib/links.sh"
export XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
tomus_pid=
trap '[ -n "$tomus_pid" ] && kill "$tomus_pid" 2>/dev/null; cleanup' EXIT
failures=0
check() { echo "FAIL: $*"; failures=$((failures + 1)); }
focused_title() { xdotool getwindowfocus getwindowname 2>/dev/null; }

USER_INI="$WORK/OS2.INI" start_quillday
"$TOMUS" > tomus.out 2>&1 &
tomus_pid=$!
wait_until 20 file_has tomus.out "tomus: ready" || fail "Tomus did not start"
wait_until 10 has_window '^Tomus' || fail "no Tomus window"

# link 5210|5220: the morning or evening reading of the plan, sent while
# Quillday's window has the focus.
link() {
  xdotool windowraise "$win"
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 0.2
  "$DRIVER" "$1" "Through the Bible" "Morning: Genesis 1-2 / Evening: Matthew 1" "" > link.out
}

# The link: Tomus shows the passage and takes the focus.
link 5210
wait_until 10 file_has tomus.out "tomus: showing Genesis 1" || check "Tomus did not show the morning reading"
wait_until 5 title_is "Tomus - Genesis 1 (KJV)" || check "title after the link: $(tomus_title)"
wait_until 5 bash -c '[[ "$(xdotool getwindowfocus getwindowname)" == Tomus* ]]' ||
  check "Tomus did not take the focus; it is on \"$(focused_title)\""

link 5220
wait_until 10 file_has tomus.out "tomus: showing Matthew 1" || check "Tomus did not show the evening reading"
wait_until 5 bash -c '[[ "$(xdotool getwindowfocus getwindowname)" == Tomus* ]]' ||
  check "Tomus did not take the focus the second time"

# Back and Forward go through the links' passages.
tomus_win=$(window_named '^Tomus')
focus_and_key "$tomus_win" alt+Left
wait_until 5 title_is "Tomus - Genesis 1 (KJV)" || check "Back: $(tomus_title)"
focus_and_key "$tomus_win" alt+Right
wait_until 5 title_is "Tomus - Matthew 1 (KJV)" || check "Forward: $(tomus_title)"

# A reference typed in the box; an unknown one changes nothing shown.
focus_and_key "$tomus_win" alt+r ctrl+a
xdotool type --delay 30 "Ps 23"
xdotool key Return
wait_until 5 title_is "Tomus - Psalms 23 (KJV)" || check "typed reference: $(tomus_title)"
focus_and_key "$tomus_win" alt+r ctrl+a
xdotool type --delay 30 "Hezekiah 3"
xdotool key Return
stays 0.5 title_is "Tomus - Psalms 23 (KJV)" || check "an unknown reference changed the title: $(tomus_title)"
kill -0 "$tomus_pid" || check "Tomus ended after an unknown reference"

# The second translation, chosen in its list, is used and remembered.
focus_and_key "$tomus_win" alt+t Down
wait_until 5 title_is "Tomus - Psalms 23 (WEB)" || check "translation: $(tomus_title)"
grep -qx "module=engWEB2015eb" "$XDG_CONFIG_HOME/tomus/settings" || check "the translation was not remembered"
kill "$tomus_pid"; wait "$tomus_pid" 2>/dev/null
"$TOMUS" > tomus2.out 2>&1 &
tomus_pid=$!
wait_until 20 file_has tomus2.out "tomus: ready" || fail "Tomus did not start again"
wait_until 10 has_window '^Tomus' || fail "no Tomus window after a restart"
link 5210
wait_until 5 title_is "Tomus - Genesis 1 (WEB)" || check "after a restart: $(tomus_title)"
exit "$failures"
DRIVE
TOMUS="$build_dir/tools/tomus/tomus" DRIVER="$build_dir/tests/links_driver" SCREEN=1280x800x24 run_driver dbus-run-session -- || exit 1
echo "PASS"
