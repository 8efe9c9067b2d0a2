#!/usr/bin/env bash
# Under LeakSanitizer, a link command leaves nothing behind: one command
# (links_driver) with no peer, with one peer that answers and one that
# answers under other names, and with silent names besides, each run must
# end with no leak reported. Reading a peer's answer once kept the whole
# reply (695 bytes per answering peer). Needs a build configured with
# -DQD_SANITIZE=ON; other builds skip it (status 77).
# usage: links_dbus_leaks_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
if ! grep -q "^QD_SANITIZE:BOOL=ON" "$build/CMakeCache.txt"; then
  echo "links_dbus_leaks: not a sanitizer build, skipped"
  exit 77
fi
if [ "${LINKS_PRIVATE_BUS:-}" != 1 ]; then
  exec dbus-run-session -- env LINKS_PRIVATE_BUS=1 "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1
python=/usr/bin/python3  # the system Python has python3-dbus
lib=$source/tests/e2e/lib
work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

start() {
  local name=$1; shift
  "$@" > "$work/$name.out" 2>"$work/$name.err" &
  started+=($!)
  for _ in $(seq 100); do
    grep -q "ready" "$work/$name.out" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL: $name did not start"; cat "$work/$name.err"; exit 1
}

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
