#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# scripts/check-format: the tree is laid out as .clang-format says, and the
# check names a file that is not (an indent, a long line, includes out of
# order, a pointer's star, a split short guard), planted in a folder of its
# own; scripts/format turns each planted file back into the original.
# Arguments: the build directory (unused), the source directory.
set -uo pipefail
source_dir=$(cd "$2" && pwd)
check="$source_dir/scripts/check-format"
format="$source_dir/scripts/format"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$source_dir/tests/tools/lib/tally.sh"

# ---- The tree -----------------------------------------------------------------
if output=$("$check" 2>&1); then pass; else fail "the tree is not formatted: $output"; fi

# ---- A formatted file and its misformatted copies -------------------------------
# Each copy is named as the original, in a folder of its own, as the file's
# own header is told by the file's name.
original="$work/original/day_index.cpp"
mkdir "$work/original"
cat >"$original" <<'CPP'
// A file as .clang-format lays it out.
#include "days/day_index.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "packages/entry_list.h"
#include "pm/prf.h"

namespace {

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

int Length(const std::string& text, int limit) {
  if (text.empty()) return 0;
  switch (limit) {
    case 0: return 0;
    default: return static_cast<int>(text.size()) < limit ? static_cast<int>(text.size()) : limit;
  }
}

int Clamp(const std::string& text, int lowest, int highest, int fallback, bool strict, bool verbose, int first,
          int second);

}  // namespace
CPP

# NAME|SED EXPRESSION: each expression makes one fault in a copy.
plants=(
  "four-space indent|s/^  if (text.empty/    if (text.empty/"
  "line over 120 columns|/^int Clamp/{N;s/\\n */ /}"
  "system header after the project's|/#include <string>/d; s|#include \"pm/prf.h\"|&\\n#include <string>|"
  "star beside the name|s/const char\\* text/const char *text/"
  "short guard split over two lines|s/  if (text.empty()) return 0;/  if (text.empty())\\n    return 0;/"
  "tab indent|s/^  switch/\\tswitch/"
)

if output=$("$check" "$original" 2>&1); then pass; else fail "the formatted original is refused: $output"; fi
for plant in "${plants[@]}"; do
  name=${plant%%|*}
  mkdir "$work/${name// /-}"
  copy="$work/${name// /-}/day_index.cpp"
  sed -e "${plant#*|}" "$original" >"$copy"
  if cmp -s "$copy" "$original"; then
    fail "$name: the plant changed nothing"
    continue
  fi
  output=$("$check" "$copy" 2>&1)
  status=$?
  if [ "$status" -ne 1 ]; then
    fail "$name: exit status $status, wanted 1; output: $output"
  elif [[ "$output" != *"$copy"* ]]; then
    fail "$name: the report does not name the file: $output"
  else
    pass
  fi
  "$format" "$copy"
  if cmp -s "$copy" "$original"; then pass; else fail "$name: scripts/format did not restore the original"; fi
done

# Checked beside a sound file, only the misformatted one is named.
mkdir "$work/mixed"
sed -e 's/^  switch/\tswitch/' "$original" >"$work/mixed/day_index.cpp"
output=$("$check" "$original" "$work/mixed/day_index.cpp" 2>&1)
status=$?
if [ "$status" -eq 1 ] && [[ "$output" == *"$work/mixed/day_index.cpp"* && "$output" != *"$original"* ]]; then
  pass
else
  fail "a sound and a misformatted file: exit status $status; output: $output"
fi

tally "format check"
