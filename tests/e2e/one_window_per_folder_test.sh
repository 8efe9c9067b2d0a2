#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# One window per folder, on a private session bus: a second start in the
# folder of an open window brings that window to the front (raised and
# focused; under a window manager, its active window) and ends at once with
# 0; a start in another folder opens a window of its own; a start without
# a session bus cannot know of the others and runs on its own, even in a
# folder that has a window; a folder held by a process that does not answer
# gets a message and no second window.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
mkdir first second held no-bus
for folder in first second held; do (cd "$folder" && verse_folder 100 100 420 380); done

write_driver <<'DRIVE'
# above LOWER UPPER: the window UPPER is stacked above LOWER.
above() {
  local lower upper
  read -r lower upper < <(python3 -m stacking "$1" "$2")
  [ "$upper" -gt "$lower" ]
}
window_count() { xdotool search --onlyvisible --name '^Quillday$' 2>/dev/null | wc -l; }
count_is() { [ "$(window_count)" -eq "$1" ]; }
# is_front WINDOW: the window has the focus; under a window manager it is
# also the active window.
is_front() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ] || return 1
  under_window_manager || return 0
  [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$1")" ]
}

cd "$WORK/first"
USER_INI="$WORK/OS2.INI" start_quillday
first_pid=$app_pid
first_win=$win

# Another folder: a window of its own, over the first one.
cd "$WORK/second"
USER_INI="$WORK/OS2.INI" "$quillday" &
second_pid=$!
wait_until 20 count_is 2 || fail "the start in another folder opened no window of its own"
second_win=$(xdotool search --onlyvisible --name '^Quillday$' | grep -v -x -e "$first_win" | head -n 1)
xdotool windowraise "$second_win"
focus_and_key "$second_win" Down  # the second window has the focus
wait_until 5 above "$first_win" "$second_win" || fail "the second window is not above the first"

# The first folder again: that window comes to the front, no new one opens.
cd "$WORK/first"
USER_INI="$WORK/OS2.INI" timeout 10 "$quillday" >"$WORK/again.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the second start in the folder ended with $status: $(cat "$WORK/again.log")"
wait_until 5 above "$second_win" "$first_win" || fail "the first window was not raised"
wait_until 5 is_front "$first_win" ||
  fail "the first window did not come to the front: focus $(xdotool getwindowfocus), $(xprop -root _NET_ACTIVE_WINDOW)"
count_is 2 || fail "$(window_count) windows after the second start in the folder"
kill -0 "$first_pid" || fail "the first window's program ended"

# Without a session bus a start knows of no other and opens its window.
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$WORK/no-bus" USER_INI="$WORK/OS2.INI" "$quillday" &
lonely_pid=$!
wait_until 20 count_is 3 || fail "the start without a session bus opened no window"
lonely_win=$(xdotool search --onlyvisible --name '^Quillday$' | grep -v -x -e "$first_win" -e "$second_win" | head -n 1)

# A folder whose name another process holds without answering Raise.
/usr/bin/python3 - "$(realpath "$WORK/held")" >"$WORK/holder.out" 2>&1 <<'PY' &
import hashlib, sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
name = "org.quillday.Folder.H" + hashlib.sha256(sys.argv[1].encode()).hexdigest()[:32]
held = dbus.service.BusName(name, dbus.SessionBus(), do_not_queue=True)
print("holding", name, flush=True)
GLib.MainLoop().run()
PY
holder_pid=$!
wait_until 30 file_has "$WORK/holder.out" holding || fail "the holder did not start: $(cat "$WORK/holder.out")"
cd "$WORK/held"
USER_INI="$WORK/OS2.INI" "$quillday" &
held_pid=$!
wait_until 30 bash -c "xdotool search --onlyvisible --name '^Quillday\$' | grep -v -x -e $first_win -e $second_win -e $lonely_win | grep -q ." ||
  fail "no message for the folder held by a silent process"
box=$(xdotool search --onlyvisible --name '^Quillday$' | grep -v -x -e "$first_win" -e "$second_win" -e "$lonely_win" | head -n 1)
focus_and_key "$box" Return
wait "$held_pid"
status=$?
[ "$status" -eq 1 ] || fail "the start in the held folder ended with $status"
kill "$holder_pid"
count_is 3 || fail "$(window_count) windows after the start in the held folder"

for pair in "$second_win $second_pid" "$lonely_win $lonely_pid"; do
  read -r window pid <<<"$pair"
  focus_and_key "$window" F3
  wait "$pid" || fail "a window's program ended with $?"
done
win=$first_win
app_pid=$first_pid
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
