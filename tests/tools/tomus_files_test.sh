#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Tomus and the files around it, through its command line: modules offered
# by the folder it is started in are not read, a module's name never leads
# its index out of the cache, and a fifo in place of the index or of the
# module record is replaced, never waited on. Arguments: the build
# directory, the source directory.
set -uo pipefail
build=$(cd "$1" && pwd)
tomus="$build/tools/tomus/tomus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CACHE_HOME XDG_CONFIG_HOME SWORD_PATH
export HOME="$work/home"
cache="$HOME/.cache/tomus"
mkdir -p "$HOME/projects"
echo "the user's own work" > "$HOME/projects/site.index"

failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }

# expect NAME STATUS STDOUT STDERR -- COMMAND...: within a minute the
# command exits with STATUS and prints exactly STDOUT and STDERR (text).
expect() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  timeout 60 "$@" > "$work/out" 2> "$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, want $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "$name: printed $(head -c 300 "$work/out")"
  [ "$(cat "$work/err")" = "$err" ] || fail "$name: said $(head -c 300 "$work/err")"
}
# untouched: the user's file outside the cache is as it was, and nothing
# else appeared outside the cache.
untouched() {
  echo "the user's own work" | cmp -s - "$HOME/projects/site.index" || fail "$1: the user's file was replaced"
  [ "$(cd "$HOME" && find . -path ./.cache -prune -o -print | sort | tr '\n' ' ')" = ". ./projects ./projects/site.index " ] ||
    fail "$1: files outside the cache: $(cd "$HOME" && find . -path ./.cache -prune -o -print)"
}

# A folder someone else prepared: a SWORD installation whose one module is
# the King James text under a name that climbs out of Tomus's cache.
shared="$work/shared"
mkdir -p "$shared/mods.d"
sed 's/^\[engKJV2006eb\]$/[..\/..\/projects\/site]/' /usr/share/sword/mods.d/engKJV2006eb.conf > "$shared/mods.d/a.conf"
ln -s /usr/share/sword/modules "$shared/modules"
wept="John 11:35 Jesus wept.
1 matching verse"

# Started in that folder, Tomus reads the user's and the system's modules,
# not the folder's.
cd "$shared" || exit 1
expect "a search started in the folder" 0 "$wept" "" -- "$tomus" --search "jesus wept" --phrase
untouched "a search started in the folder"
expect "the folder's module" 1 "" 'tomus: the Bible module "../../projects/site" is not installed; install the SWORD module ../../projects/site (for example with installmgr), or apt install sword-text-kjv' \
  -- "$tomus" --search "jesus wept" --module ../../projects/site
[ -f "$cache/engKJV2006eb.index" ] || fail "the King James index is not in the cache: $(ls "$cache")"

# Asked for through SWORD_PATH (also relative to the folder Tomus starts
# in), the module is read, and its index stays in the cache under a name
# of one piece. Each search runs twice: built, then answered from the cache.
cd "$work" || exit 1
for path in "$shared" shared; do
  for run in first again; do
    expect "SWORD_PATH=$path, $run search" 0 "$wept" "" \
      -- env SWORD_PATH="$path" "$tomus" --search "jesus wept" --phrase --module ../../projects/site
    untouched "SWORD_PATH=$path, $run search"
  done
done
[ -f "$cache/%2E%2E%2F%2E%2E%2Fprojects%2Fsite.index" ] || fail "the module's index is not in the cache: $(ls "$cache")"

# A fifo in place of the index, then of the record of the modules.
love=$("$tomus" --search love)
rm "$cache/engKJV2006eb.index" && mkfifo "$cache/engKJV2006eb.index"
expect "a fifo for the index" 0 "$love" "tomus: rebuilt the search index: the index file cannot be read" \
  -- "$tomus" --search love
[ -f "$cache/engKJV2006eb.index" ] || fail "the fifo in place of the index is still there"
rm "$cache/modules" && mkfifo "$cache/modules"
expect "a fifo for the record of the modules" 0 "$love" "" -- "$tomus" --search love
[ -f "$cache/modules" ] || fail "the fifo in place of the record is still there"

[ "$failures" -eq 0 ] && echo "tomus_files: all passed"
exit "$failures"
