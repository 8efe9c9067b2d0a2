#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The concordance link between processes, on a private session bus: one link
# command (links_driver, the program's src/links) against no peer, a
# recording Python peer, the example peer of docs/dde-dbus.md, a peer with
# the wrong names, Tomus, calls that leave out the interface, and Tomus
# and a peer together.
# usage: links_dbus_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/private_bus.sh" "$@"
tomus=$build/tools/tomus/tomus

stop_peers() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  started=()
}

# same NAME EXPECTED_FILE ACTUAL_FILE
same() {
  if ! diff -u "$2" "$3"; then fail "$1"; fi
}

morning() { "$driver" 5210 "Through the Bible" "Morning: Genesis 1-2 / Evening: Matthew 1" ""; }
verse() { "$driver" 5240 "King James Version" "For we know" "$1"; }

# 1. Nobody answers: the DDE Error box, nothing else.
morning > "$work/none.txt"
cat > "$work/expected" <<'EOF'
box DDE Error: Unable to link with server. Please make sure that Tomus (1.2 or higher) is running.
done
EOF
same "no peer" "$work/expected" "$work/none.txt"

# 2. A recording peer that answers like a server: the execute request
#    arrives with cbData 20, offabData 19 and item "Verses", then the
#    terminate; its acknowledgement and terminate reach the client.
start recorder "$python" "$source/tests/e2e/lib/links_peer.py" --record "$work/recorded.txt" --ack
morning > "$work/driver.txt"
execute=$(printf '[GoTo("Genesis 1")]\0' | od -An -tx1 | tr -d ' \n')
cat > "$work/expected" <<EOF
Initiate app=TOMUS topic=Verses client_bus=caller client_hwnd=nonzero
Post to=server from=caller msg=0xa7 has_struct=1 status=0x0000 format=1 item=Verses cbData=20 offabData=19 data=$execute
Post to=server from=caller msg=0xa8 has_struct=0 status=0x0000 format=0 item= data=
EOF
same "recording peer: what arrived" "$work/expected" "$work/recorded.txt"
cat > "$work/expected" <<'EOF'
received 0xA9
received 0xA2 fsStatus=0x0001
received 0xA8
done
EOF
same "recording peer: what came back" "$work/expected" "$work/driver.txt"
stop_peers

# 3. The ten-line peer of docs/dde-dbus.md, taken from the document itself.
sed -n '/^```python$/,/^```$/p' "$source/docs/dde-dbus.md" | sed '1d;$d' > "$work/example.py"
[ "$(wc -l < "$work/example.py")" -eq 10 ] || fail "the example peer is not ten lines"
"$python" -u "$work/example.py" > "$work/example.out" 2>"$work/example.err" &
started+=($!)
wait_until 30 on_bus "org.quillday.Dde.P${started[0]}" || fail "the example peer did not start: $(cat "$work/example.err")"
verse "- Romans 8:28-30" > "$work/driver.txt"
wait_until 30 file_has "$work/example.out" "0xa8" || fail "the example peer was not sent the terminate"
cat > "$work/expected" <<'EOF'
0xa7 Verses b'[GoTo("Romans 8:28")]\x00'
0xa8  b''
EOF
same "example peer of the documentation" "$work/expected" "$work/example.out"
stop_peers

# 4. A peer answering "Tomus" instead of "TOMUS" opens nothing: the DDE
#    Error box, and no request reaches it.
start wrongnames "$python" "$source/tests/e2e/lib/links_peer.py" --record "$work/wrong.txt" --app Tomus
morning > "$work/driver.txt"
grep -qxF "box DDE Error: Unable to link with server. Please make sure that Tomus (1.2 or higher) is running." \
  "$work/driver.txt" || fail "wrong names: no DDE Error box"
if grep -q "^Post" "$work/wrong.txt"; then fail "wrong names: a request was posted"; fi
stop_peers

# 5. Tomus: it shows the passage and acknowledges; an unknown book is
#    refused with DDE_NOTPROCESSED.
start tomus "$tomus"
morning > "$work/driver.txt"
verse "- Hezekiah 3:1" > "$work/unknown.txt"
wait_until 30 file_has "$work/tomus.out" 'tomus: cannot show "Hezekiah 3:1"' || fail "Tomus did not log Hezekiah"
grep -qxF 'tomus: WM_DDE_EXECUTE cbData=20 offszItemName=12 offabData=19 fsStatus=0x0000 usFormat=1 item="Verses" data="[GoTo("Genesis 1")]"' \
  "$work/tomus.out" || fail "Tomus did not log the execute request"
grep -qxF "tomus: showing Genesis 1" "$work/tomus.out" || fail "Tomus did not show Genesis 1"
grep -qxF 'tomus: cannot show "Hezekiah 3:1": there is no book called "Hezekiah"' "$work/tomus.out" ||
  fail "Tomus did not refuse Hezekiah"
cat > "$work/expected" <<'EOF'
received 0xA9
received 0xA2 fsStatus=0x0001
received 0xA8
done
EOF
same "Tomus: answers to the morning reading" "$work/expected" "$work/driver.txt"
grep -qxF "received 0xA2 fsStatus=0x0020" "$work/unknown.txt" || fail "Tomus: no DDE_NOTPROCESSED for Hezekiah"

# 6. Only a partner may post: a process that never spoke with Tomus is
#    refused when it posts to Tomus's server window; the process that
#    initiated the conversation is heard.
"$python" - "${started[0]}" > "$work/partners.txt" 2>&1 <<'PY' || fail "partners: $(cat "$work/partners.txt")"
import os, subprocess, sys
import dbus
tomus = "org.quillday.Dde.P" + sys.argv[1]
INTRUDER = r"""
import os, sys, dbus
bus = dbus.SessionBus(); me = "org.quillday.Dde.P%d" % os.getpid(); bus.request_name(me)
post = bus.get_object(sys.argv[1], "/org/quillday/Dde").get_dbus_method("Post", "org.quillday.Dde1")
try:
    post(dbus.UInt32(int(sys.argv[2])), me, dbus.UInt32(1), dbus.UInt32(0xA7), True, dbus.UInt16(0),
         dbus.UInt16(1), "Verses", dbus.ByteArray(b'[GoTo("Exodus 1")]\0'))
    print("accepted")
except dbus.DBusException as error:
    print(error.get_dbus_name())
"""
bus = dbus.SessionBus()
me = "org.quillday.Dde.P%d" % os.getpid()
bus.request_name(me)
dde = bus.get_object(tomus, "/org/quillday/Dde")
acks = dde.Initiate("TOMUS", "Verses", me, dbus.UInt32(5), dbus_interface="org.quillday.Dde1")
server = int(acks[0][0])
intruder = subprocess.run([sys.executable, "-c", INTRUDER, tomus, str(server)], capture_output=True, text=True)
print("intruder:", intruder.stdout.strip())
dde.Post(dbus.UInt32(server), me, dbus.UInt32(5), dbus.UInt32(0xA7), True, dbus.UInt16(0), dbus.UInt16(1), "Verses",
         dbus.ByteArray(b'[GoTo("Leviticus 1")]\0'), dbus_interface="org.quillday.Dde1")
print("partner: accepted")
PY
cat > "$work/expected" <<'EOF'
intruder: org.freedesktop.DBus.Error.AccessDenied
partner: accepted
EOF
same "only partners may post" "$work/expected" "$work/partners.txt"
# The intruder was refused before the partner posted: once the partner's
# passage is shown, the intruder's would have been.
wait_until 30 file_has "$work/tomus.out" "tomus: showing Leviticus 1"
if grep -q "Exodus 1" "$work/tomus.out"; then fail "Tomus carried out the intruder's request"; fi
grep -qxF "tomus: showing Leviticus 1" "$work/tomus.out" || fail "Tomus did not carry out its partner's request"

# 7. A call may leave out its interface, as a D-Bus proxy does when none
#    is named: the method is found by its name.
"$python" - "${started[0]}" > "$work/nointerface.txt" 2>&1 <<'PY' || fail "no interface: $(cat "$work/nointerface.txt")"
import os, sys
import dbus
bus = dbus.SessionBus()
me = "org.quillday.Dde.P%d" % os.getpid()
bus.request_name(me)
dde = bus.get_object("org.quillday.Dde.P" + sys.argv[1], "/org/quillday/Dde", introspect=False)
print("Initiate:", [(str(app), str(topic)) for _, app, topic in dde.Initiate("", "verses", me, dbus.UInt32(9))])
print("Introspect names Post:", '<method name="Post">' in dde.Introspect())
PY
cat > "$work/expected" <<'EOF'
Initiate: [('TOMUS', 'Verses')]
Introspect names Post: True
EOF
same "calls without an interface" "$work/expected" "$work/nointerface.txt"

# 8. Tomus and a peer both answer: the first to acknowledge gets the
#    request, the other only a terminate.
start recorder "$python" "$source/tests/e2e/lib/links_peer.py" --record "$work/both.txt" --ack
tomus_before=$(grep -c "WM_DDE_EXECUTE" "$work/tomus.out")
morning > "$work/driver.txt"
executes_logged() { [ "$(grep -c "WM_DDE_EXECUTE" "$work/tomus.out")" -gt "$tomus_before" ] || grep -q "msg=0xa7" "$work/both.txt"; }
wait_until 30 executes_logged || fail "both answered: the request reached neither"
wait_until 30 file_has "$work/both.txt" "msg=0xa8" || fail "both answered: the peer got no terminate"
tomus_executes=$(( $(grep -c "WM_DDE_EXECUTE" "$work/tomus.out") - tomus_before ))
peer_executes=$(grep -c "msg=0xa7" "$work/both.txt" || true)
peer_terminates=$(grep -c "msg=0xa8" "$work/both.txt" || true)
[ $((tomus_executes + peer_executes)) -eq 1 ] ||
  fail "both answered: $tomus_executes requests to Tomus, $peer_executes to the peer"
[ "$peer_terminates" -eq 1 ] || fail "both answered: the peer got $peer_terminates terminates"
stop_peers

[ "$failures" -eq 0 ] && echo "links_dbus: all passed"
exit "$failures"
