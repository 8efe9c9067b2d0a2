#!/usr/bin/env bash
# A peer swamping Tomus over DDE, on a private session bus: one initiate,
# then COUNT execute requests of 64 KiB each (the largest the bus takes),
# then one good reference. Reports Tomus's resident memory before and after,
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
/usr/bin/python3 - "$pid" "$count" <<'PY'
import os, sys, time
import dbus, dbus.lowlevel
target = "org.quillday.Dde.P" + sys.argv[1]
bus = dbus.SessionBus()
me = "org.quillday.Dde.P%d" % os.getpid()
bus.request_name(me)
acks = bus.get_object(target, "/org/quillday/Dde", introspect=False).Initiate(
    "TOMUS", "Verses", me, dbus.UInt32(7), dbus_interface="org.quillday.Dde1")
server = int(acks[0][0])
def post(data):
    message = dbus.lowlevel.MethodCallMessage(target, "/org/quillday/Dde", "org.quillday.Dde1", "Post")
    message.append(dbus.UInt32(server), me, dbus.UInt32(7), dbus.UInt32(0xA7), True, dbus.UInt16(0),
                   dbus.UInt16(1), "Verses", dbus.ByteArray(data), signature="usuubqqsay")
    message.set_no_reply(True)
    bus.send_message(message)
big = b'[GoTo("' + b"G" * (65536 - 11) + b'")]\0'
begin = time.monotonic()
for _ in range(int(sys.argv[2])):
    post(big)
post(b'[GoTo("Revelation 22:21")]\0')
bus.flush()
print("sent %s requests of 64 KiB and one good one in %.1f s" % (sys.argv[2], time.monotonic() - begin))
PY
for _ in $(seq 3000); do
  grep -q "tomus: showing Revelation of John 22:21" "$work/tomus.out" && break
  sleep 0.1
done
end=$(date +%s.%N)
after=$(rss_kib "$pid")
grep -q "tomus: showing Revelation of John 22:21" "$work/tomus.out" || echo "Tomus did not show the last reference"
echo "resident memory: $before KiB before, $after KiB after"
echo "the last reference shown $(python3 -c "print(round($end - $start, 1))") s after the flood began"
echo "log: $(wc -c < "$work/tomus.out") bytes, $(wc -l < "$work/tomus.out") lines," \
  "longest $(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$work/tomus.out") characters"
echo "requests acknowledged: $(grep -c "WM_DDE_ACK" "$work/tomus.out")"
