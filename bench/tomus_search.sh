#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Word search over the whole King James text, Tomus beside diatheke (the
# SWORD library's own command line and search) on the same module, in one
# hyperfine run per search: a common word, a rare word and a three-word
# phrase. Prints both medians and how many times faster Tomus is. Tomus's
# index is built once before (it is kept in a scratch cache folder). Goal:
# 50 times faster than diatheke; the in-process search time, under 5 ms,
# is measured by build/bench/tomus_search_bench. Last, for scale, the start
# of a Tomus that does nothing: tomus --version.
#
#   bench/tomus_search.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
tomus="$build/tools/tomus/tomus"
module=engKJV2006eb
work=$(mktemp -d /tmp/tomus-search.XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
"$tomus" --search love --module "$module" > /dev/null  # builds the index

# Each row: a name | Tomus's arguments | diatheke's search type and words.
while IFS='|' read -r name tomus_words tomus_kind diatheke_kind; do
  hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/run.json" \
    -n tomus "$tomus --search '$tomus_words' $tomus_kind --module $module" \
    -n diatheke "diatheke -b $module -s $diatheke_kind -k $tomus_words" > /dev/null 2>&1
  python3 - "$name" "$work/run.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[2]))["results"]}
tomus, diatheke = results["tomus"] * 1000, results["diatheke"] * 1000
print("%-28s tomus %8.1f ms   diatheke %8.1f ms   %6.0f times faster" % (sys.argv[1], tomus, diatheke, diatheke / tomus))
PY
done <<'ROWS'
common word "love"|love||multiword
rare word "Methuselah"|Methuselah||multiword
phrase "in the beginning"|in the beginning|--phrase|phrase
ROWS

hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/run.json" -n version "$tomus --version" > /dev/null 2>&1
python3 - "$work/run.json" <<'PY'
import json, sys
print("%-28s tomus %8.1f ms" % ("tomus --version", json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))
PY
