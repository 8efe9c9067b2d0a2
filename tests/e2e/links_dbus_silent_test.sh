#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A local process that owns 30 DDE bus names and never answers must not
# stall a concordance link: every peer is asked at once and the initiate
# waits about a second in all. One link command (links_driver) runs with
# the silent names and a recording peer on a private session bus; the
# request must reach the peer, and the command with its 1.5 s wait for
# the answers must end within 6 s (asking the 30 names one after another,
# a second each, took over 30 s).
# usage: links_dbus_silent_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/private_bus.sh" "$@"

start silent "$python" "$lib/silent_names.py" 30
start recorder "$python" "$lib/links_peer.py" --record "$work/recorded.txt" --ack
[ "$(busctl --user list 2>/dev/null | grep -c '^org.quillday.Dde.P')" -ge 31 ] || { echo "FAIL: names not owned"; exit 1; }

begin=$(date +%s%N)
"$build/tests/links_driver" 5210 "Through the Bible" "Morning: Genesis 1-2 / Evening: Matthew 1" "" > "$work/driver.txt"
elapsed_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
echo "one link command with 30 silent names: $elapsed_ms ms (1500 ms of it waiting for the answers)"

failures=0
grep -q "^Post to=server from=caller msg=0xa7 .*item=Verses" "$work/recorded.txt" ||
  { echo "FAIL: the request did not reach the answering peer"; failures=$((failures + 1)); }
grep -qx "received 0xA2 fsStatus=0x0001" "$work/driver.txt" ||
  { echo "FAIL: no acknowledgement came back: $(cat "$work/driver.txt")"; failures=$((failures + 1)); }
[ "$elapsed_ms" -le 6000 ] || { echo "FAIL: the command took $elapsed_ms ms"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "links_dbus_silent: all passed"
exit "$failures"
