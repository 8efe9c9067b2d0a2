#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole-process comparison of `qdp today` on the sample packages with Debian's
# `verse` (another daily-verse command), and the peak resident memory of
# `qdp today`. Targets: `qdp today` no slower than `verse`, and at most 2 MB
# (2048 KB) peak resident memory. Prints the figures and whether each target
# is met (speed by the median wall-clock time; the CPU time beside it is
# the steadier figure on a busy machine); exits with status 1 when one is
# missed.
#
# Usage: bench/qdp_vs_verse.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
samples=$(cd "$(dirname "$0")/../samples" && pwd)
qdp=$build/tools/qdp/qdp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No profile of this machine's user takes part.
export USER_INI=$work/OS2.INI SYSTEM_INI=$work/OS2SYS.INI

today=("$qdp" today --dir "$samples" --date 2024-12-25 --method 3)
hyperfine -N --warmup 20 --min-runs 300 --export-json "$work/times.json" \
  --command-name "qdp today" "${today[*]}" --command-name verse verse

peak=0
for _ in 1 2 3 4 5; do
  kb=$( { /usr/bin/time -f %M "${today[@]}" >/dev/null; } 2>&1 )
  [ "$kb" -gt "$peak" ] && peak=$kb
done

python3 - "$work/times.json" "$peak" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
qdp, verse, peak = results["qdp today"], results["verse"], int(sys.argv[2])
for name, result in (("qdp today", qdp), ("verse", verse)):
    cpu = (result["user"] + result["system"]) * 1000
    print(f"{name:9}: wall mean {result['mean'] * 1000:.2f} ms, median {result['median'] * 1000:.2f} ms;"
          f" CPU (user + system) {cpu:.2f} ms")
print(f"qdp today peak resident memory: {peak} KB")
fast = qdp["median"] <= verse["median"]
small = peak <= 2048
print(f"speed target (no slower than verse): {'met' if fast else 'MISSED'}")
print(f"memory target (at most 2048 KB): {'met' if small else 'MISSED'}")
sys.exit(0 if fast and small else 1)
PY
