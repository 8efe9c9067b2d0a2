#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The bridge to Xiphos, on a private session bus: with --forward-xiphos,
# each passage sent to Tomus by the concordance link (links_driver, the
# program's link code) reaches a stand-in for Xiphos's D-Bus remote
# interface as setCurrentReference("sword://REFERENCE"); with no Xiphos on
# the bus Tomus still shows and acknowledges at once.
# Arguments: the build directory, the source directory.
set -uo pipefail
build=$(cd "$1" && pwd)
if [ "${TOMUS_PRIVATE_BUS:-}" != 1 ]; then
  exec dbus-run-session -- env TOMUS_PRIVATE_BUS=1 "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }
source "$2/tests/e2e/lib/wait.sh"
morning() { "$build/tests/links_driver" 5210 "Through the Bible" "Morning: Psalms 23 / Evening: Matthew 1" ""; }

# 1. No Xiphos: the link is shown and acknowledged without delay.
"$build/tools/tomus/tomus" --forward-xiphos > "$work/alone.out" 2>&1 &
pids+=($!)
wait_until 10 file_has "$work/alone.out" "tomus: ready" || fail "Tomus did not start"
begin=$(date +%s%N)
morning > "$work/driver.txt"
wait_until 10 file_has "$work/alone.out" "tomus: showing Psalms 23" || fail "without Xiphos: Psalms 23 not shown"
elapsed=$((($(date +%s%N) - begin) / 1000000))
grep -qx "received 0xA2 fsStatus=0x0001" "$work/driver.txt" || fail "without Xiphos: no positive acknowledgement"
echo "without Xiphos the link took $elapsed ms"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null; pids=()

# 2. A stand-in for Xiphos records what it is sent.
/usr/bin/python3 - "$work/xiphos.txt" > "$work/xiphos.out" 2>&1 <<'PY' &
import sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.xiphos.remote", bus)
class Remote(dbus.service.Object):
    @dbus.service.method("org.xiphos.remote", "s", "")
    def setCurrentReference(self, reference):
        with open(sys.argv[1], "a") as record:
            record.write(reference + "\n")
Remote(bus, "/org/xiphos/remote/ipc")
print("ready", flush=True)
GLib.MainLoop().run()
PY
pids+=($!)
wait_until 10 file_has "$work/xiphos.out" "ready" || fail "the stand-in for Xiphos did not start"
"$build/tools/tomus/tomus" --forward-xiphos > "$work/bridge.out" 2>&1 &
pids+=($!)
wait_until 10 file_has "$work/bridge.out" "tomus: ready" || fail "Tomus did not start with the bridge"
morning > /dev/null
wait_until 10 file_has "$work/xiphos.txt" "sword://Psalms 23" || fail "Xiphos was not sent Psalms 23: $(cat "$work/xiphos.txt" 2>&1)"
"$build/tests/links_driver" 5240 "King James Version" "For we know" "- Hezekiah 3:1" > /dev/null
only_psalms_23() { [ "$(cat "$work/xiphos.txt")" = "sword://Psalms 23" ]; }
stays 0.5 only_psalms_23 || fail "Xiphos got more: $(cat "$work/xiphos.txt")"

# 3. Without the option nothing goes to Xiphos.
kill "${pids[1]}"; wait "${pids[1]}" 2>/dev/null
"$build/tools/tomus/tomus" > "$work/plain.out" 2>&1 &
pids+=($!)
wait_until 10 file_has "$work/plain.out" "tomus: ready" || fail "Tomus did not start without the bridge"
morning > /dev/null
wait_until 10 file_has "$work/plain.out" "tomus: showing Psalms 23" || fail "without the bridge: Psalms 23 not shown"
one_passage_sent() { [ "$(wc -l < "$work/xiphos.txt")" -eq 1 ]; }
stays 0.5 one_passage_sent || fail "Xiphos was sent a passage without --forward-xiphos"

[ "$failures" -eq 0 ] && echo "tomus_xiphos: all passed"
exit "$failures"
