#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole-process time of `qdp make year --module KJV --text` (reads every
# verse of the module once, cuts the year and writes the package) against
# SWORD's own `diatheke` rendering the same chapters (the whole Bible) as
# plain text. Target: qdp within 10 s. Prints hyperfine's table and the CPU
# times (the steadier figure on a busy machine); exits with status 1 when
# the target is missed.
#
# Usage: bench/qdp_make.sh [BUILD_DIR] [MODULE]   (defaults: build, KJV)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
module=${2:-KJV}
qdp=$build/tools/qdp/qdp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# diatheke takes SWORD's name of the module, not its abbreviation.
name=$("$qdp" modules | awk -v m="$module" 'toupper($2) == toupper(m) || $1 == m { print $1; exit }')

hyperfine -N --warmup 1 --runs 5 --export-json "$work/times.json" \
  --command-name "qdp make year --text" "$qdp make year --module $module --text -o $work/YEAR.QDP" \
  --command-name "diatheke (whole Bible)" "diatheke -b $name -f plain -k Gen\ 1:1-Rev\ 22:21"

python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for name, result in results.items():
    print(f"{name}: median {result['median']:.2f} s wall, {result['user'] + result['system']:.2f} s CPU")
qdp = results["qdp make year --text"]
met = qdp["median"] <= 10
print(f"target qdp make within 10 s: {'met' if met else 'MISSED'}")
sys.exit(0 if met else 1)
PY
