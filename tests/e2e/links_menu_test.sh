#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Concordance Links items of the real program under an X server, on a
# private session bus: without a concordance program the "DDE Error" box
# appears; with Tomus running, Tomus shows the morning and the evening
# reading of the plan and no box appears; without a translation package the
# Daily verse item says which packages it needs.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"
source "$(dirname "$0")/lib/links.sh"

cd "$work"
plan_folder

write_driver <<'DRIVE'
source "$SOURCE/tests/e2e/lib/links.sh"
tomus_pid=
trap '[ -n "$tomus_pid" ] && kill "$tomus_pid" 2>/dev/null; cleanup' EXIT

# answer_box CAPTION: the box appears; Enter closes it.
answer_box() {
  wait_until 30 has_window "^$1\$" || fail "no \"$1\" box"
  focus_and_key "$(window_named "^$1\$")" Return
  wait_until 30 bash -c "! xdotool search --onlyvisible --name '^$1\$' | grep -q ." || fail "\"$1\" stayed open"
}

# No Tomus on its PATH: the link finds no concordance program to start.
PATH="$QD_SYSTEM_PATH" USER_INI="$WORK/OS2.INI" start_quillday

choose m
answer_box "DDE Error"

"$TOMUS" > tomus.out 2>&1 &
tomus_pid=$!
wait_until 20 file_has tomus.out "tomus: ready" || fail "Tomus did not start"
choose m
wait_until 30 file_has tomus.out "tomus: showing Genesis 1" || fail "Tomus did not show the morning reading"
choose e
wait_until 30 file_has tomus.out "tomus: showing Matthew 1" || fail "Tomus did not show the evening reading"
stays 0.5 no_window '^DDE Error$' || fail "a DDE Error box appeared while Tomus ran"
import -window root "$WORK/tomus.png" || fail "no screenshot"

choose d
answer_box "Unable to Comply"
grep -c "WM_DDE_EXECUTE" tomus.out | grep -qx 2 || fail "Daily verse sent a request"

exit_quillday
DRIVE
TOMUS="$build_dir/tools/tomus/tomus" run_driver dbus-run-session -- || exit 1
echo "PASS"
