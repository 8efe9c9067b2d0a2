#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A concordance link when Tomus is not running, on a private session bus:
# the program starts the installed Tomus (here the one on PATH, as no Tomus
# lies beside the build's program) and sends the reference once Tomus
# answers, with no message box, the window answering meanwhile; with no
# Tomus to start, the "DDE Error" box appears at once.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"
source "$(dirname "$0")/lib/links.sh"

cd "$work"
plan_folder
# The Tomus on PATH takes two seconds more to start, so that the link is
# sure to be waiting while the test uses the window.
mkdir bin empty-bin
printf '#!/bin/sh\nsleep 2\nexec "%s" "$@"\n' "$build_dir/tools/tomus/tomus" >bin/tomus
chmod +x bin/tomus

write_driver <<'DRIVE'
source "$SOURCE/tests/e2e/lib/links.sh"
export XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config"
tomus_pid=
trap '[ -n "$tomus_pid" ] && kill "$tomus_pid" 2>/dev/null; cleanup' EXIT

# No Tomus anywhere: the message comes at once.
PATH="$WORK/empty-bin:$QD_SYSTEM_PATH" USER_INI="$WORK/OS2.INI" start_quillday
choose m
wait_until 5 has_window '^DDE Error$' || fail "no \"DDE Error\" box without a Tomus to start"
focus_and_key "$(window_named '^DDE Error$')" Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^DDE Error\$' | grep -q ." || fail "the box stayed"
exit_quillday

# Tomus installed but not running: the link starts it and it shows the
# morning reading.
PATH="$WORK/bin:$QD_SYSTEM_PATH" USER_INI="$WORK/OS2.INI" start_quillday
has_window '^Tomus' && fail "a Tomus window before the link"
choose m
# Meanwhile the window still answers: a day step shows in its title.
focus_and_key "$win" ctrl+Right
wait_until 5 bash -c "xdotool getwindowname $win | grep -q '^Quillday - '" ||
  fail "the window did not answer while Tomus started"
focus_and_key "$win" ctrl+Home
wait_until 30 has_window '^Tomus' || fail "Tomus was not started"
tomus_pid=$(xdotool getwindowpid "$(window_named '^Tomus')")
wait_until 15 title_is "Tomus - Genesis 1 (KJV)" || fail "Tomus shows \"$(tomus_title)\""
has_window '^DDE Error$' && fail "a DDE Error box although Tomus was started"
# Tomus now runs: the next link goes straight to it.
choose e
wait_until 30 title_is "Tomus - Matthew 1 (KJV)" || fail "the evening reading: \"$(tomus_title)\""
has_window '^DDE Error$' && fail "a DDE Error box with Tomus running"
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
