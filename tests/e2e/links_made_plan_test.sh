#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Morning and Evening Bible reading with the plans qdp makes from the
# King James module, on a private session bus with a recording DDE peer in
# Tomus's place (lib/links_peer.py). On Jan 18 the made `year` plan reads
# "Genesis 49-50, Exodus 1-2": Morning sends where that reading starts,
# "Genesis 49", from the plan without text as from the one with it. With a
# plan that labels its readings beside it (after it by file name), Evening
# sends that plan's evening reading.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"
source "$(dirname "$0")/lib/links.sh"

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
"$qdp" make year -o "$work/plain.qdp" 2>"$work/make.err" || fail "qdp make year: $(cat "$work/make.err")"
"$qdp" make year --text -o "$work/text.qdp" 2>"$work/make.err" || fail "qdp make year --text: $(cat "$work/make.err")"
python3 - <<'PY'
import fixtures as f
f.write_package("ZPLAN.QDP", ["Through the Bible: Two a Day"], "~",
                lambda k: "Morning: Job 1 / Evening: Mark 1~(day %d of 365)" % (k + 1))
f.write_settings(y=300)
PY

write_driver <<'DRIVE'
source "$SOURCE/tests/e2e/lib/links.sh"
/usr/bin/python3 -u "$fixtures/links_peer.py" --record "$WORK/posted.txt" --ack >"$WORK/peer.out" 2>&1 &
peer=$!
trap 'kill $peer 2>/dev/null; cleanup' EXIT
wait_until 30 file_has "$WORK/peer.out" ready || fail "the DDE peer did not start: $(cat "$WORK/peer.out")"

# execute REFERENCE: the hex of the execute string that sends it.
execute() { printf '[GoTo("%s")]\0' "$1" | od -An -tx1 | tr -d ' \n'; }
executes() { grep -c "msg=0xa7" "$WORK/posted.txt" 2>/dev/null || echo 0; }
# sent COUNT REFERENCE: the COUNT-th execute request that arrived sends REFERENCE.
sent() {
  wait_until 30 bash -c "[ \$(grep -c msg=0xa7 '$WORK/posted.txt' 2>/dev/null) -ge $1 ] || xdotool search --onlyvisible --name '^(Unknown Format|Unable to Comply|DDE Error)\$'" ||
    fail "request $1 did not arrive"
  no_window '^(Unknown Format|Unable to Comply|DDE Error)$' || fail "a warning appeared instead of request $1"
  local data
  data=$(grep "msg=0xa7" "$WORK/posted.txt" | sed -n "$1p" | sed 's/.* data=//')
  [ "$data" = "$(execute "$2")" ] || fail "request $1 sent $(python3 -c 'import sys; print(bytes.fromhex(sys.argv[1]).decode("cp850"))' "$data"), not $2"
}

# 1. The made plan without its text, and the labelled plan after it.
cp plain.qdp YEAR.QDP
start_quillday '2027-01-18 09:00:00'
choose m
sent 1 "Genesis 49"
choose e
sent 2 "Mark 1"
exit_quillday

# 2. The made plan with its text, alone.
rm ZPLAN.QDP
cp text.qdp YEAR.QDP
start_quillday '2027-01-18 09:00:00'
choose m
sent 3 "Genesis 49"
exit_quillday
[ "$(executes)" -eq 3 ] || fail "$(executes) requests arrived: $(cat "$WORK/posted.txt")"
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
