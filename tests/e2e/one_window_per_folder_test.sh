#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# One window per folder, on a private session bus: a second start in the
# folder of an open window brings that window to the front (raised and
# focused; under a window manager, its active window) and ends at once with
# 0; a start in another folder opens a window of its own; a start without
# a session bus cannot know of the others and runs on its own, even in a
# folder that has a window; a folder held by a process that does not answer
# gets a message and no second window, and so does one held by a process
# that answers with something else than a window's empty reply. The folder
# is known by what it is, not by the path to it: through a bind mount the
# folder's window is raised, and two removed folders each get a window.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
mkdir first second held junk no-bus bound removed1 removed2
for folder in first second held junk; do (cd "$folder" && verse_folder 100 100 420 380); done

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

# hold FOLDER ANSWER: another process holds the folder's name; it does not
# answer Raise (silent) or answers it with a string (junk). A start in the
# folder shows a message, opens no window and ends with 1.
hold() {
  /usr/bin/python3 - "$WORK/$1" "$2" >"$WORK/holder-$1.out" 2>&1 <<'PY' &
import os, sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
folder = os.stat(sys.argv[1])
name = "org.quillday.Folder.D%d_I%d" % (folder.st_dev, folder.st_ino)
held = dbus.service.BusName(name, dbus.SessionBus(), do_not_queue=True)

class Junk(dbus.service.Object):
    @dbus.service.method("org.quillday.Folder1", out_signature="s")
    def Raise(self):
        return "junk"

if sys.argv[2] == "junk":
    junk = Junk(held, "/org/quillday/Folder")
print("holding", name, flush=True)
GLib.MainLoop().run()
PY
  holder_pid=$!
  wait_until 30 file_has "$WORK/holder-$1.out" holding || fail "the holder did not start: $(cat "$WORK/holder-$1.out")"
  cd "$WORK/$1"
  USER_INI="$WORK/OS2.INI" "$quillday" &
  held_pid=$!
  wait_until 30 bash -c "xdotool search --onlyvisible --name '^Quillday\$' | grep -v -x -e $first_win -e $second_win -e $lonely_win | grep -q ." ||
    fail "no message for the folder held by a $2 process"
  box=$(xdotool search --onlyvisible --name '^Quillday$' | grep -v -x -e "$first_win" -e "$second_win" -e "$lonely_win" | head -n 1)
  focus_and_key "$box" Return
  wait_until 10 bash -c "! kill -0 $held_pid 2>/dev/null" ||
    fail "the start in the folder held by a $2 process did not end after its message: a window of its own?"
  wait "$held_pid"
  status=$?
  [ "$status" -eq 1 ] || fail "the start in the folder held by a $2 process ended with $status"
  kill "$holder_pid"
  count_is 3 || fail "$(window_count) windows after the start in the folder held by a $2 process"
}
hold held silent
hold junk junk

# The first folder through a bind mount: its window is raised again.
if mount --bind "$WORK/first" "$WORK/bound" 2>/dev/null; then
  xdotool windowraise "$second_win"
  focus_and_key "$second_win" Down
  wait_until 5 above "$first_win" "$second_win" || fail "the second window is not above the first"
  cd "$WORK/bound"
  USER_INI="$WORK/OS2.INI" timeout 10 "$quillday" >"$WORK/bound.log" 2>&1
  status=$?
  cd "$WORK"
  umount "$WORK/bound"
  [ "$status" -eq 0 ] || fail "the start through the bind mount ended with $status: $(cat "$WORK/bound.log")"
  wait_until 5 above "$second_win" "$first_win" || fail "the first window was not raised through the bind mount"
  count_is 3 || fail "$(window_count) windows after the start through the bind mount"
else
  echo "note: no bind mount here (needs the right to mount); that case is not tried"
fi

# Two folders removed under their starts: each start goes on on its own
# and says that its folder has no package.
empty_folder_messages() { [ "$(xdotool search --onlyvisible --name '^Uh oh\.\.\.$' 2>/dev/null | wc -l)" -eq "$1" ]; }
removed_pids=
for folder in removed1 removed2; do
  (cd "$WORK/$folder" && rm -rf "$WORK/$folder" && USER_INI="$WORK/OS2.INI" exec "$quillday") &
  removed_pids="$removed_pids $!"
done
wait_until 20 empty_folder_messages 2 || fail "not two starts of their own in two removed folders"
for pid in $removed_pids; do
  kill -0 "$pid" || fail "a start in a removed folder ended"
  kill "$pid"
  wait "$pid"
done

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
