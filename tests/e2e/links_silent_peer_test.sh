#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A concordance link while a process owns a DDE name and never answers, and
# the Tomus the link starts never answers either: the "DDE Error" box comes
# after the ten seconds of the wait, not after a second of waiting for the
# silent name at each of the forty retries, and the window steps through
# the days meanwhile (the time a step takes is printed).
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"
source "$(dirname "$0")/lib/links.sh"

cd "$work"
plan_folder
mkdir bin
# A Tomus that starts and never joins the bus.
printf '#!/bin/sh\necho $$ >"%s/tomus.pid"\nexec sleep 120\n' "$work" >bin/tomus
chmod +x bin/tomus

write_driver <<'DRIVE'
source "$SOURCE/tests/e2e/lib/links.sh"
trap '[ -s "$WORK/tomus.pid" ] && kill "$(cat "$WORK/tomus.pid")" 2>/dev/null; [ -n "${silent_pid:-}" ] && kill "$silent_pid"; cleanup' EXIT
/usr/bin/python3 "$SOURCE/tests/e2e/lib/silent_names.py" 1 >"$WORK/silent.out" 2>&1 &
silent_pid=$!
wait_until 30 file_has "$WORK/silent.out" ready || fail "the silent name was not taken: $(cat "$WORK/silent.out")"

PATH="$WORK/bin:/usr/bin:/bin" USER_INI="$WORK/OS2.INI" start_quillday
begin=$(date +%s%N)
choose m
wait_until 10 test -s "$WORK/tomus.pid" || fail "the link did not start Tomus"
# A day step while the link waits: the title shows the shown day.
step_begin=$(date +%s%N)
focus_and_key "$win" ctrl+Right
wait_until 5 bash -c "xdotool getwindowname $win | grep -q '^Quillday - '" ||
  fail "the window did not answer while the link waited"
echo "a day step while the link waited: $((($(date +%s%N) - step_begin) / 1000000)) ms (keys and polling included)"
# Ten seconds of waiting, a second for the first asking and a margin for a loaded machine.
wait_until 16 has_window '^DDE Error$' || fail "no \"DDE Error\" box within 16 s of the link"
waited_ms=$((($(date +%s%N) - begin) / 1000000))
echo "the link gave up after $waited_ms ms"
[ "$waited_ms" -ge 9000 ] || fail "the link gave up after $waited_ms ms, before its ten seconds"
focus_and_key "$(window_named '^DDE Error$')" Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^DDE Error\$' | grep -q ." || fail "the box stayed"
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
