#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Malformed DDE calls on a private session bus: 10,000 calls of wrong types,
# oversized and huge strings, unknown methods, stale handles and borrowed
# names, sent twice to Tomus and to Quillday while they run; then a flood of
# well-formed execute requests to Tomus. Each must stay
# up, answer every call it is asked to answer with the right D-Bus error,
# still answer a well-formed Initiate, and keep its memory bounded: the
# resident size may grow by at most 16 MiB over the first 10,000 calls
# and by at most 4 MiB over the next 10,000.
# usage: links_dbus_robustness_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
if [ "${LINKS_PRIVATE_BUS:-}" != 1 ]; then
  exec dbus-run-session -- env LINKS_PRIVATE_BUS=1 "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
# Under AddressSanitizer (make test SANITIZE=1) freed memory waits in a
# quarantine, 256 MiB by default, before it is used again, and the
# sanitizer's allocator keeps freed pages of every size class instead of
# handing them back as the C library does once Tomus trims its heap; the
# bounds below would count both as growth. A small quarantine and pages
# released as soon as they are free keep the bounds as strict as without the
# sanitizer (measured under it: Tomus grows 14-22 MiB over the execute flood
# without the release, whatever the flood's length, and about 8 MiB with it).
# Programs built without the sanitizer ignore the variable.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1:thread_local_quarantine_size_kb=64:allocator_release_to_os_interval_ms=0"
python=/usr/bin/python3  # the system Python has python3-dbus
flood=$source/tests/e2e/lib/links_flood.py
source "$source/tests/e2e/lib/wait.sh"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# rss_settled PID: the resident size stays the same over a quarter second.
# Start-up's last allocations show nowhere outside the process, so the
# baseline is taken once they have stopped, lest they count as growth.
rss_settled() {
  local before
  before=$(rss_kib "$1")
  sleep 0.25
  [ "$before" = "$(rss_kib "$1")" ]
}

# check NAME: floods the process $pid twice and checks it.
check() {
  local name=$1
  wait_until 30 on_bus "org.quillday.Dde.P$pid" || fail "$name did not come on the bus"
  local start first second
  wait_until 10 rss_settled "$pid" || true  # a process still growing shows in the figures below
  start=$(rss_kib "$pid")
  "$python" "$flood" "$pid" 10000 > "$work/$name.flood1" || fail "$name: wrong answers: $(cat "$work/$name.flood1")"
  first=$(rss_kib "$pid")
  "$python" "$flood" "$pid" 10000 > "$work/$name.flood2" || fail "$name: wrong answers: $(cat "$work/$name.flood2")"
  second=$(rss_kib "$pid")
  kill -0 "$pid" 2>/dev/null || fail "$name died"
  echo "$name: resident $start KiB at start, $first KiB after 10,000 calls, $second KiB after 20,000"
  head -1 "$work/$name.flood2"
  [ $((first - start)) -le 16384 ] || fail "$name grew by $((first - start)) KiB over 10,000 calls"
  [ $((second - first)) -le 4096 ] || fail "$name grew by $((second - first)) KiB over the next 10,000"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

"$build/tools/tomus/tomus" > "$work/tomus.out" 2>&1 &
pid=$!
check Tomus
cat "$work/Tomus.flood1" | tail -n +2

# A partner that swamps Tomus with well-formed execute requests: after one
# initiate, requests of the largest size the bus takes (64 KiB), then a
# burst of small good ones, then a last good one. Tomus must refuse the
# big ones unread, acknowledge every request, show the last reference, and
# stay small in memory and in its log.
"$build/tools/tomus/tomus" > "$work/tomus-execute.out" 2>&1 &
pid=$!
wait_until 30 file_has "$work/tomus-execute.out" "tomus: ready" || fail "Tomus did not start for the execute flood"
wait_until 10 rss_settled "$pid" || true  # as in check
start=$(rss_kib "$pid")
"$python" "$source/tests/e2e/lib/tomus_execute_flood.py" "$pid" 1500 300 > "$work/execute-flood.txt" 2>&1 ||
  fail "execute flood: $(cat "$work/execute-flood.txt")"
wait_until 60 file_has "$work/tomus-execute.out" "tomus: showing Revelation of John 22:21" || true  # checked below
# Tomus hands freed memory back a second after the last request: the
# bound checked below is waited for.
back_within_bound() { [ $(($(rss_kib "$pid") - start)) -le 16384 ]; }
wait_until 20 back_within_bound || true  # checked below, with the figures
after=$(rss_kib "$pid")
kill -0 "$pid" 2>/dev/null || fail "Tomus died under the execute flood"
grep -q "tomus: showing Revelation of John 22:21" "$work/tomus-execute.out" ||
  fail "Tomus did not show the last reference after the execute flood"
executes=$(grep -c "WM_DDE_EXECUTE" "$work/tomus-execute.out" || true)
acks=$(grep -c "WM_DDE_ACK" "$work/tomus-execute.out" || true)
refused=$(grep -c "refused a request longer than" "$work/tomus-execute.out" || true)
shown=$(grep -c "tomus: showing" "$work/tomus-execute.out" || true)
longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$work/tomus-execute.out")
log_bytes=$(wc -c < "$work/tomus-execute.out")
cat "$work/execute-flood.txt"
echo "Tomus: resident $start KiB before, $after KiB after; $executes requests, $acks acknowledged," \
  "$refused refused as too long, $shown passages shown; log $log_bytes bytes, longest line $longest"
[ "$executes" -eq 1801 ] || fail "Tomus logged $executes of 1801 execute requests"
[ "$acks" -eq 1801 ] || fail "Tomus acknowledged $acks of 1801 execute requests"
[ "$refused" -eq 1500 ] || fail "Tomus refused $refused of the 1500 requests of 64 KiB"
[ "$longest" -le 300 ] || fail "a log line of $longest characters: a request's text was logged whole"
[ $((after - start)) -le 16384 ] || fail "Tomus grew by $((after - start)) KiB under the execute flood"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# Quillday in a folder of its own, with one package.
mkdir "$work/day" && cd "$work/day"
PYTHONPATH="$source/tests/e2e/lib" "$python" - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse, King James Version"], "-", lambda k: "Verse %d -John 3:16" % k)
PY
USER_INI="$work/day/OS2.INI" "$build/src/quillday" > "$work/quillday.out" 2>&1 &
pid=$!
check Quillday

[ "$failures" -eq 0 ] && echo "links_dbus_robustness: all passed"
exit "$failures"
