#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up of the real program to its first painted day, on the sample
# packages: the median of repeated runs offscreen and under Xvfb (hyperfine),
# and the resident memory at that moment (the run ends right after the first
# paint, so its peak is that figure). Targets: 150 ms, 40 MB.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/quillday-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/samples/*.QDP "$source_dir"/samples/QUILLDAY.HLP "$work"/
cd "$work"
export PM_EXIT_AFTER_FIRST_PAINT=1 QUILLDAY="$build/src/quillday" RUNS="$runs"

echo "== offscreen"
QT_QPA_PLATFORM=offscreen hyperfine --warmup 2 --runs "$runs" --export-json offscreen.json "$QUILLDAY" 2>/dev/null |
  grep -E "Time|Range"
echo "median: $(python3 -c 'import json; print(round(json.load(open("offscreen.json"))["results"][0]["median"]*1000, 1))') ms"
echo "peak resident memory: $(QT_QPA_PLATFORM=offscreen /usr/bin/time -f %M "$QUILLDAY" 2>&1 >/dev/null | tail -n 1) KB"

echo "== Xvfb"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  hyperfine --warmup 2 --runs "$RUNS" --export-json xvfb.json "$QUILLDAY" 2>/dev/null | grep -E "Time|Range"
  echo "peak resident memory: $(/usr/bin/time -f %M "$QUILLDAY" 2>&1 >/dev/null | tail -n 1) KB"'
echo "median: $(python3 -c 'import json; print(round(json.load(open("xvfb.json"))["results"][0]["median"]*1000, 1))') ms"
