#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A fifo named like a module's configuration in mods.d, which SWORD would
# open and wait on for good: qdp and Tomus read no module, say which file
# is in the way and end with status 1 at once; with the fifo gone they read
# the module again. Arguments: the build directory, the source directory.
set -uo pipefail
build=$(cd "$1" && pwd)
qdp="$build/tools/qdp/qdp"
tomus="$build/tools/tomus/tomus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CACHE_HOME XDG_CONFIG_HOME
export HOME="$work/home" SWORD_PATH="$work/sword"
mkdir -p "$HOME"
source "$(dirname "$0")/lib/tally.sh"
cd "$work" || exit 1

module=modules/texts/ztext/engKJV2006eb
mkdir -p sword/mods.d "sword/$module"
cp /usr/share/sword/mods.d/engKJV2006eb.conf sword/mods.d/
cp "/usr/share/sword/$module"/* "sword/$module/"
printf 'John 3:16\n' >verses.txt

# run NAME STATUS TEXT -- COMMAND...: within 20 seconds the command ends
# with STATUS and what it says on standard error holds TEXT.
run() {
  local name=$1 status=$2 text=$3 got
  shift 4
  timeout 20 "$@" >out.txt 2>err.txt
  got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$name: exit status $got, wanted $status: $(head -c 300 err.txt)"
  elif [ -n "$text" ] && ! grep -qF -- "$text" err.txt; then
    fail "$name: no '$text' in: $(head -c 300 err.txt)"
  else
    pass
  fi
}

commands() {
  run "$1: qdp modules" "$2" "$3" -- "$qdp" modules
  run "$1: qdp make" "$2" "$3" -- "$qdp" make nt --module KJV -o NT.QDP
  run "$1: qdp verses" "$2" "$3" -- "$qdp" verses verses.txt --module KJV -o VERSE.QDP
  run "$1: tomus --show" "$2" "$3" -- "$tomus" --show "John 3:16" --module KJV
  run "$1: tomus --search" "$2" "$3" -- "$tomus" --search "jesus wept" --phrase --module KJV
}

mkfifo sword/mods.d/zz.conf
commands "a fifo in mods.d" 1 "$SWORD_PATH/mods.d/zz.conf is not a regular file"
if [ -e NT.QDP ] || [ -e VERSE.QDP ]; then fail "a package was written without a module"; fi
rm sword/mods.d/zz.conf
commands "the fifo removed" 0 ""
tally sword_conf_fifo_test
