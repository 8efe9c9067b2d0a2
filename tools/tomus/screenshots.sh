#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Takes the pictures of docs/tomus.md under Xvfb: Tomus showing the morning
# reading that Quillday's Concordance Links menu sent (tomus-passage.png),
# and a word search (tomus-search.png).
#
#   tools/tomus/screenshots.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${TOMUS_SCREENS_INSIDE:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1660x860x24" dbus-run-session -- env TOMUS_SCREENS_INSIDE=1 "$0" "$build"
fi
work=$(mktemp -d /tmp/tomus-screens.XXXXXX)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
PYTHONPATH="$source_dir/tests/e2e/lib" python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible in a Year"], "",
                lambda k: "Morning: Genesis 1-2 / Evening: Matthew 1")
f.write_settings(y=300)
PY
wait_for() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.2; done; echo "timed out: $1"; exit 1; }

"$build/tools/tomus/tomus" > tomus.out 2>&1 &
pids+=($!)
wait_for 'grep -q "tomus: ready" tomus.out'
USER_INI="$work/OS2.INI" "$build/src/quillday" > quillday.out 2>&1 &
pids+=($!)
wait_for '[ -n "$(xdotool search --onlyvisible --name "^Quillday$" | head -1)" ]'
quillday=$(xdotool search --onlyvisible --name "^Quillday$" | head -1)
sleep 1
xdotool windowmove "$(xdotool search --onlyvisible --name "^Tomus" | head -1)" 530 100
sleep 0.5
xdotool windowfocus --sync "$quillday"
xdotool key --delay 150 alt+o l m
wait_for 'grep -q "tomus: showing Genesis 1" tomus.out'
sleep 1
import -window root -crop 1650x760+0+100 +repage "$source_dir/docs/screens/tomus-passage.png"

tomus=$(xdotool search --onlyvisible --name "^Tomus" | head -1)
xdotool windowraise "$tomus"
xdotool windowfocus --sync "$tomus"
xdotool key alt+w
xdotool type --delay 20 "love one another"
xdotool key Return
wait_for '[ -f "$XDG_CACHE_HOME/tomus/engKJV2006eb.index" ]'
sleep 1
xdotool key alt+i Down Down
xdotool key alt+e
sleep 1
import -window "$tomus" "$source_dir/docs/screens/tomus-search.png"
echo "wrote docs/screens/tomus-passage.png and docs/screens/tomus-search.png"
