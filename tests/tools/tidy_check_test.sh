#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# scripts/check-tidy: the files it covers (src/, pm/base, qdp) pass the checks of
# .clang-tidy, and the check reports each kind of fault it is there for,
# planted in a file of its own beside a sound one. Arguments: the build
# directory, the source directory.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
check="$source_dir/scripts/check-tidy"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$source_dir/tests/tools/lib/tally.sh"

# ---- The tree -----------------------------------------------------------------
if output=$("$check" "$build_dir" 2>&1); then pass; else fail "findings in the tree: $output"; fi

# ---- Planted faults -------------------------------------------------------------
# A sound file and one with a fault for each check named, both compiled as
# the core's files are, through compile commands of their own.
cat >"$work/sound.cpp" <<'CPP'
#include <cstring>
#include <string>
#include <utility>

#include "pm/os2def.h"

bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
size_t Length(const std::string& text) { return text.size(); }
std::string Moved(std::string text) {
  std::string kept = std::move(text);
  return kept;
}
struct Base {
  virtual ~Base() = default;
  virtual int Size() const { return 0; }
};
struct Derived : Base {
  int Size() const override { return 1; }
};
CPP
cat >"$work/faults.cpp" <<'CPP'
#include <cstring>
#include <string>
#include <utility>

#include "pm/os2def.h"

bool SameName(const char* a, const char* b) {
  if (std::strcmp(a, b)) return false;
  return true;
}
size_t Length(const std::string text) { return text.size(); }
std::string Moved(std::string text) {
  std::string kept = std::move(text);
  return kept + text;
}
struct Base {
  virtual ~Base() = default;
  virtual int Size() const { return 0; }
};
struct Derived : Base {
  virtual int Size() const { return 1; }
};
bool Twice(int a) { return a == 1 || a == 1; }
CPP
python3 - "$work" "$source_dir" <<'PY'
import json, sys
work, source = sys.argv[1], sys.argv[2]
json.dump([{"directory": work, "file": f"{work}/{name}",
            "command": f"c++ -std=c++20 -I{source}/src -I{source}/pm/include -c {work}/{name}"}
           for name in ("sound.cpp", "faults.cpp")], open(f"{work}/compile_commands.json", "w"))
PY

if output=$("$check" "$work" "$work/sound.cpp" 2>&1); then pass; else fail "the sound file is refused: $output"; fi
output=$("$check" "$work" "$work/faults.cpp" 2>&1)
status=$?
[ "$status" -eq 1 ] && pass || fail "the planted faults: exit status $status, wanted 1; output: $output"
for finding in bugprone-suspicious-string-compare performance-unnecessary-value-param bugprone-use-after-move \
  modernize-use-override misc-redundant-expression; do
  if [[ "$output" == *"faults.cpp:"*"[$finding"* ]]; then pass; else fail "$finding not reported: $output"; fi
done

tally "tidy check"
