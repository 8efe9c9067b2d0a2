#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up of Tomus to its first painted window, beside Quillday's on the
# sample packages: the median of repeated runs offscreen and under Xvfb
# (hyperfine), and the peak resident memory of such a run (it ends right
# after the first paint). Tomus starts with a warm search index cache.
#
#   bench/tomus_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tomus-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/samples/*.QDP "$source_dir"/samples/QUILLDAY.HLP "$work"/
cd "$work"
export PM_EXIT_AFTER_FIRST_PAINT=1 XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" RUNS="$runs"
export TOMUS="$build/tools/tomus/tomus" QUILLDAY="$build/src/quillday"
"$TOMUS" --search love > /dev/null

# The measure, run by bash here and inside the X server.
cat > measure.sh <<'SH'
  hyperfine -N --warmup 2 --runs "$RUNS" --export-json run.json -n tomus "$TOMUS" -n quillday "$QUILLDAY" > /dev/null 2>&1
python3 - <<'PY'
import json
for r in json.load(open("run.json"))["results"]:
  print("  %-9s median %6.1f ms" % (r["command"], r["median"] * 1000))
PY
for program in "$TOMUS" "$QUILLDAY"; do
  echo "  $(basename "$program") peak resident memory: $(/usr/bin/time -f %M "$program" 2>&1 >/dev/null | tail -n 1) KB"
done
SH

echo "== offscreen"
QT_QPA_PLATFORM=offscreen bash measure.sh
echo "== Xvfb"
xvfb-run -a -s "-screen 0 1280x800x24" bash measure.sh
