#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU the running program uses while idle (its one-second timer ticking),
# under Xvfb on the sample packages: user + system time over a period,
# as a percentage of one core. Target: 0.05 % over 60 s.
#
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/quillday-idle.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/samples/*.QDP "$source_dir"/samples/QUILLDAY.HLP "$work"/
cd "$work"
export QUILLDAY="$build/src/quillday" SECONDS_IDLE="$seconds"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$QUILLDAY" & pid=$!
  sleep 5
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  before=$(ticks)
  sleep "$SECONDS_IDLE"
  after=$(ticks)
  kill $pid
  hz=$(getconf CLK_TCK)
  python3 -c "import sys; d=int(sys.argv[1]); print(\"CPU over %s s: %d ticks = %.3f %% of one core\" % (sys.argv[2], d, 100.0*d/int(sys.argv[3])/float(sys.argv[2])))" $((after - before)) "$SECONDS_IDLE" "$hz"'
