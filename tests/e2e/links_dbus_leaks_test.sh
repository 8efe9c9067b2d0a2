#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Under LeakSanitizer, a link command leaves nothing behind: one command
# (links_driver) with no peer, with one peer that answers and one that
# answers under other names, and with silent names besides, each run must
# end with no leak reported. Reading a peer's answer once kept the whole
# reply (695 bytes per answering peer). Needs a build configured with
# -DQD_SANITIZE=ON; other builds skip it (status 77).
# usage: links_dbus_leaks_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
if ! grep -q "^QD_SANITIZE:BOOL=ON" "$1/CMakeCache.txt"; then
  echo "links_dbus_leaks: not a sanitizer build, skipped"
  exit 77
fi
source "$(dirname "$0")/lib/private_bus.sh" "$@"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1

# command NAME: one morning link command; fails on any leak report.
command() {
  local status=0
  "$build/tests/links_driver" 5210 "Through the Bible" "Morning: Genesis 1-2 / Evening: Matthew 1" "" 0.5 \
    > "$work/$1.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -q "LeakSanitizer" "$work/$1.txt"; then
    echo "FAIL: $1: status $status, $(grep -m1 SUMMARY "$work/$1.txt" || echo "no summary")"
    failures=$((failures + 1))
  else
    echo "$1: no leak"
  fi
}

command "no peer"
start answering "$python" "$lib/links_peer.py" --record "$work/answering.rec" --ack
command "one answering peer"
start other "$python" "$lib/links_peer.py" --record "$work/other.rec" --app OTHER
command "two answering peers"
start silent "$python" "$lib/silent_names.py" 3
command "two answering peers and three silent names"
[ "$failures" -eq 0 ] && echo "links_dbus_leaks: all passed"
exit "$failures"
