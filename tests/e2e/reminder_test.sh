#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The daily reminder against a stand-in notification server on a private
# session bus (lib/notification_server.py): with the reminder on, a change
# of day while the window is visible is not told; while another window
# covers it, one notification names the new day and its readings with the
# action "default". A forged ActionInvoked from another bus client, and the
# server's own for another action, change nothing; the server's
# ActionInvoked for "default" brings the window above the one covering it.
# Under a window manager the same holds for a minimized window, restored.
# The notification names every reading shown, more than eight: each plan
# (three made by qdp from the King James module, one with its text) by the
# references of the day's readings, not their text, and the quiz by its
# question, never by its hidden answer.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
for made in "nt NT" "year-two YEARTWO" "year --text YEARTEXT"; do
  set -- $made
  "$qdp" make "${@:1:$#-1}" -o "${!#}.QDP" 2>"$work/make.err" || fail "qdp make $made: $(cat "$work/make.err")"
done
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible"], "~", lambda k: "Plan reading %d ~Gen %d" % (k, k + 1))
f.write_package("VERSE.QDP", ["Daily Verse"], "-", lambda k: "Verse of day %d. -John 3:%d" % (k, k % 30 + 1))
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\",
                lambda k: "Whose yoke is easy, and whose ____ is light? \\burden (Matthew 11:30)")
for name in ("PSALM", "PROVERB", "HYMN"):
    f.write_package(name + ".QDP", ["Daily " + name.title()], "-", lambda k: "Text of day %d. -Ref %d" % (k, k))
f.write_settings(("DailyReminder", f.short(1)), ("SaveFile", f.short(1)), x=20, y=60, cx=560, cy=420)
PY

write_driver <<'DRIVE'
/usr/bin/python3 -u "$fixtures/notification_server.py" --record "$WORK/notified.txt" >"$WORK/server.out" 2>&1 &
server=$!
trap 'kill $server ${cover:-} 2>/dev/null; cleanup' EXIT
wait_until 30 file_has "$WORK/server.out" ready || fail "the stand-in server did not start: $(cat "$WORK/server.out")"
notifications() { grep -c '^Notify' "$WORK/notified.txt" 2>/dev/null || echo 0; }

# 1. Visible: the new day is loaded and not told.
start_quillday '2026-01-21 23:59:56'
wait_until 20 file_has QUILLDAY.TXT "Plan reading 21" || fail "the new day was not loaded"
exit_quillday

# 2. Covered by a window over the whole screen: told once.
start_quillday '2026-01-21 23:59:50'
wait_until 30 file_has QUILLDAY.TXT "Plan reading 20" || fail "the day was not loaded"
xmessage -geometry 1024x768+0+0 -name cover "A window over everything" &
cover=$!
wait_until 30 has_window '^cover$' || fail "the covering window did not appear"
cover_win=$(window_named '^cover$')
wait_until 30 bash -c "[ \"\$(python3 -m stacking $win $cover_win | awk '{print (\$1 < \$2)}')\" = 1 ]" ||
  fail "the covering window is not above: $(python3 -m stacking "$win" "$cover_win")"
wait_until 20 file_has "$WORK/notified.txt" "Notify" || fail "the change of day was not told"
[ "$(notifications)" -eq 1 ] || fail "told $(notifications) times: $(cat "$WORK/notified.txt")"
expected='Notify app=Quillday replaces=0 summary=Quillday: Thu Jan 22, 2026 body='
file_has "$WORK/notified.txt" "$expected" || fail "not the day's notification: $(cat "$WORK/notified.txt")"
body=$(sed 's/.* body=//; s/ actions=.*//' "$WORK/notified.txt")
# has_line ENDING: a line of the body ends so (a made plan's title is its own).
has_line() {
  sed 's/ | /\n/g' <<< "$body" | awk -v e="$1" 'substr($0, length($0) - length(e) + 1) == e { n++ } END { exit n != 1 }'
}
for reading in "Through the Bible: Plan reading 21 Gen 22" "Daily Verse: - John 3:22" \
  ": Matthew 15:1-27, Psalms 12:7-13:6, Proverbs 3:4-6 (day 22 of 365)" \
  ": Exodus 11-12 (day 22 of 365)" \
  ": Morning: Genesis 46-47 / Evening: Matthew 22 (day 22 of 365)" \
  "Daily Bible Quiz: Whose yoke is easy, and whose ____ is light?" \
  "Daily Psalm: - Ref 21" "Daily Proverb: - Ref 21" "Daily Hymn: - Ref 21"; do
  has_line "$reading" || fail "no line \"$reading\" in $body"
done
file_has "$WORK/notified.txt" "actions=default,Show the readings -> 1" || fail "no action: $(cat "$WORK/notified.txt")"
[ "$(awk -F ' [|] ' '{print NF}' <<< "$body")" = 9 ] || fail "not one line for each of the 9 readings: $body"
for hidden in burden "Matthew 11:30" "In the beginning" "[Exodus" "more"; do
  if grep -qF -- "$hidden" <<< "$body"; then fail "the notification holds \"$hidden\": $body"; fi
done

# 3. Only the server's activation of "default" brings the window up.
below() { [ "$(python3 -m stacking "$win" "$cover_win" | awk '{print ($1 < $2)}')" = 1 ]; }
dbus-send --session --type=signal /org/freedesktop/Notifications \
  org.freedesktop.Notifications.ActionInvoked uint32:1 string:default
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
  org.quillday.StandIn.Invoke uint32:1 string:other >/dev/null || fail "the stand-in server did not answer"
stays 1 below || fail "a forged or foreign activation raised the window"
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
  org.quillday.StandIn.Invoke uint32:1 string:default >/dev/null || fail "the stand-in server did not answer"
wait_until 30 bash -c "$(declare -f below); win=$win cover_win=$cover_win; ! below" ||
  fail "the activation did not bring the window up: $(python3 -m stacking "$win" "$cover_win")"
kill $cover
exit_quillday

# 4. Under a window manager, minimized: told, and the activation restores it.
if under_window_manager; then
  viewable() { xwininfo -id "$win" | grep -q IsViewable; }
  start_quillday '2026-01-21 23:59:52'
  wait_until 30 file_has QUILLDAY.TXT "Plan reading 20" || fail "the day was not loaded"
  xdotool windowminimize "$win"
  wait_until 30 bash -c "! xwininfo -id $win | grep -q IsViewable" || fail "the window was not minimized"
  wait_until 20 bash -c '[ "$(grep -c "^Notify.*-> 2\$" "$WORK/notified.txt")" = 1 ]' ||
    fail "the change of day while minimized was not told: $(cat "$WORK/notified.txt")"
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.quillday.StandIn.Invoke uint32:2 string:default >/dev/null || fail "the stand-in server did not answer"
  wait_until 30 viewable || fail "the activation did not restore the minimized window"
  exit_quillday
fi
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
