#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A peer swamping Tomus over DDE, on a private session bus: one initiate,
# then COUNT execute requests of 64 KiB each (the largest the bus takes),
# then one good reference; every 100 requests the peer waits for an answer
# to an initiate, so that the bus delivers them all. Reports Tomus's resident memory before and after,
# how long it took to show the last reference, and the size of its log.
#
#   bench/tomus_flood.sh [BUILD_DIR] [COUNT]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=${2:-5000}
if [ "${TOMUS_PRIVATE_BUS:-}" != 1 ]; then
  exec dbus-run-session -- env TOMUS_PRIVATE_BUS=1 "$0" "$build" "$count"
fi
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d /tmp/tomus-flood.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

"$build/tools/tomus/tomus" > "$work/tomus.out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "tomus: ready" "$work/tomus.out" 2>/dev/null && break; sleep 0.1; done
sleep 1
before=$(rss_kib "$pid")
start=$(date +%s.%N)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
/usr/bin/python3 "$source_dir/tests/e2e/lib/tomus_execute_flood.py" "$pid" "$count" 0 100
for _ in $(seq 3000); do
  grep -q "tomus: showing Revelation of John 22:21" "$work/tomus.out" && break
  sleep 0.1
done
end=$(date +%s.%N)
after=$(rss_kib "$pid")
sleep 2
settled=$(rss_kib "$pid")
grep -q "tomus: showing Revelation of John 22:21" "$work/tomus.out" || echo "Tomus did not show the last reference"
echo "resident memory: $before KiB before, $after KiB when the last reference was shown, $settled KiB 2 s later"
echo "the last reference shown $(python3 -c "print(round($end - $start, 1))") s after the flood began"
echo "log: $(wc -c < "$work/tomus.out") bytes, $(wc -l < "$work/tomus.out") lines," \
  "longest $(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$work/tomus.out") characters"
echo "requests acknowledged: $(grep -c "WM_DDE_ACK" "$work/tomus.out")"
