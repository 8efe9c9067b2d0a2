#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Many first starts of the reading folder at the same moment, as a user's
# impatient clicks on the menu entry make them: every start but one ends
# with 0 and says nothing, the one left shows the only window, and the
# folder holds the whole set of samples. Three rounds, each with a new
# home folder, on a private session bus.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

# The program beside its data, as an installation lays them out, so that a
# first start finds the samples to fill the reading folder with.
mkdir -p "$work/usr/bin" "$work/usr/share/quillday/samples"
ln "$quillday" "$work/usr/bin/quillday" 2>/dev/null || cp "$quillday" "$work/usr/bin/quillday"
find "$source_dir/samples" -maxdepth 1 -type f -name '*.[A-Z]*' -exec cp {} "$work/usr/share/quillday/samples" \;

write_driver <<'DRIVE'
export HOME="$WORK/home"
unset XDG_DATA_HOME
program="$WORK/usr/bin/quillday"
samples="$WORK/usr/share/quillday/samples"
folder="$HOME/.local/share/quillday"
starts=10

window_count() { xdotool search --onlyvisible --name '^Quillday$' 2>/dev/null | wc -l; }
live_starts() {
  local pid count=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && count=$((count + 1)); done
  echo "$count"
}
one_start_left() { [ "$(live_starts)" -eq 1 ]; }

for round in 1 2 3; do
  rm -rf "$HOME"
  mkdir -p "$HOME"
  pids=()
  for i in $(seq "$starts"); do
    (cd "$HOME" && exec "$program" --reading-folder 2>"$WORK/start-$round-$i.err") &
    pids+=($!)
  done
  wait_until 60 one_start_left || fail "round $round: $(live_starts) starts still running"
  app_pid=
  for i in "${!pids[@]}"; do
    pid=${pids[$i]}
    if kill -0 "$pid" 2>/dev/null; then
      app_pid=$pid
      continue
    fi
    wait "$pid"
    status=$?
    err="$WORK/start-$round-$((i + 1)).err"
    [ "$status" -eq 0 ] || fail "round $round: a start ended with $status: $(cat "$err")"
    ! grep -q '^quillday:' "$err" || fail "round $round: a start said: $(cat "$err")"
  done
  wait_until 20 has_window '^Quillday$' || fail "round $round: no window; $(cat "$WORK"/start-"$round"-*.err)"
  win=$(window_named '^Quillday$')
  [ "$(window_count)" -eq 1 ] || fail "round $round: $(window_count) windows"
  diff -r "$samples" "$folder" >"$WORK/diff" || fail "round $round: the folder is not the set of samples: $(cat "$WORK/diff")"
  exit_quillday
done
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
