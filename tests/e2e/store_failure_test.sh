#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A reading folder whose QUILLDAY.INI cannot be written (the file and the
# folder read-only): Ctrl+E tells in a message box that the mark could not
# be saved, naming the file and the reason, and the page never shows the day
# read; Exit tells the same of the window's placement, then ends; the file
# keeps its bytes. Seen through AT-SPI on a private session bus.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

folder="$work/read-only"
mkdir -p "$folder"
cd "$folder"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible"], "~", lambda k: "Plan reading %d ~Gen %d" % (k, k + 1),
                "A plan through the Bible.")
f.write_settings(x=20, y=60, cx=560, cy=420)
PY
sha256sum QUILLDAY.INI >"$work/profile.sum"
# Read-only for its owner, which even root's program leaves alone; the
# folder too, which stops everyone else.
chmod 0444 QUILLDAY.INI
chmod 0555 "$folder"
trap 'chmod 0755 "$folder"; cleanup' EXIT

write_driver <<'DRIVE'
cd "$WORK/read-only"
export XDG_CONFIG_HOME="$WORK/config"
start_accessibility

seen() { /usr/bin/python3 "$fixtures/atspi_dump.py" quillday "$@"; }
page() { seen Quillday | awk -F'\t' '$1 == "document frame" { print $4 }'; }
page_has() { page | grep -F -- "$1" >/dev/null; }
told() { seen | grep -F -- "The settings could not be saved in $PWD/QUILLDAY.INI: Permission denied." >/dev/null; }
mark=$'Through the Bible \u25a0 read'

start_quillday '2026-01-21 10:00:00'
wait_until 20 page_has "Plan reading 20" || fail "the page tells no plan day 20: $(page)"
focus_and_key "$win" ctrl+e
wait_until 30 has_other_window '^Quillday$' "$win" || fail "Ctrl+E told nothing"
wait_until 30 told || fail "the message does not name the file and the reason: $(seen)"
answer_message_box '^Quillday$' "$win" Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Quillday$' | grep -v -x -e '$win' | grep -q ." ||
  fail "the message box stayed"
page_has "$mark" && fail "the page shows a mark that was not saved: $(page)"

focus_and_key "$win" F3
wait_until 30 has_other_window '^Quillday$' "$win" || fail "Exit told nothing of the placement not saved"
wait_until 30 told || fail "the message at exit does not name the file and the reason: $(seen)"
answer_message_box '^Quillday$' "$win" Return
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
sha256sum -c --quiet "$WORK/profile.sum" || fail "QUILLDAY.INI changed"
DRIVE
run_driver dbus-run-session -- || exit 1
