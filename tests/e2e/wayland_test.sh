#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The program under Wayland: in weston's headless compositor it starts,
# loads the day, paints its window and ends normally (PM_EXIT_AFTER_FIRST_PAINT
# ends the run at the end of the first paint). A Wayland client cannot place
# its own window, so the stored x and y are not applied there (README);
# this test checks start, paint and exit only. Skipped (status 77) when
# weston cannot start here, and under a window manager of X (QD_WM), which
# does not apply.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

if [ -n "${QD_WM:-}" ]; then
  echo "SKIP: Wayland has no X window manager"
  exit 77
fi
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

cd "$work"
verse_folder 100 100 420 380 SaveFile=1

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=wayland-quillday
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; cleanup' EXIT
if ! wait_until 30 test -S "$XDG_RUNTIME_DIR/$socket"; then
  echo "SKIP: weston's headless compositor did not start: $(tail -n 3 "$work/weston.log")"
  exit 77
fi

# Under the sanitizers leaks are not checked here: Qt's Wayland client leaves
# the proxies of the compositor's globals for the disconnect to drop and
# unloads its plugin first, so the report names no module a suppression could
# match (docs/testing.md). Every test under X checks the program's leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" PM_EXIT_AFTER_FIRST_PAINT=1 timeout 60 "$quillday" \
  >"$work/quillday.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "exit status $status under Wayland: $(tail -n 5 "$work/quillday.log")"
grep -q "Verse of day" QUILLDAY.TXT || fail "the day was not loaded under Wayland"
grep -qi "could not .*plugin\|xcb" "$work/quillday.log" && fail "not the Wayland platform: $(cat "$work/quillday.log")"
echo "PASS"
