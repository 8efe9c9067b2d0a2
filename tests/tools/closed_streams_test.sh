#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every program started with its standard streams closed: a file it opens
# must not take the place of a stream and receive what the program writes
# there. The tools run against a private copy of the King James module (and
# resmod on a reference module of its own), whose bytes must stay as they
# were, and still do their work; Quillday's and Tomus's windows, which stay
# running, must hold /dev/null on descriptors 0, 1 and 2.
# Arguments: the build directory, the source directory.
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/common.sh" "$1" "$2"
unset SWORD_PATH
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
cd "$work" || exit 1

tomus="$build_dir/tools/tomus/tomus"
export TOMUS_FULL=$(find "$build_dir" -type f -name tomus-full -perm -u+x | head -n 1)
qdp_sword=$(find "$build_dir" -type f -name qdp-sword -perm -u+x | head -n 1)
resmod="$build_dir/tools/resmod/resmod"

module=modules/texts/ztext/engKJV2006eb
mkdir -p sword/mods.d "sword/$module"
cp /usr/share/sword/mods.d/engKJV2006eb.conf sword/mods.d/
cp "/usr/share/sword/$module"/* "sword/$module/"
export SWORD_PATH="$work/sword"
(cd sword && sha256sum mods.d/* "$module"/*) >module.sums

printf 'John 3:16\nPsalm 23:1\nRomans 8:28\n' >verses.txt
python3 -c 'import struct, zlib
def chunk(kind, data): return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open("pic.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 4, 8, 2, 0, 0, 0))
                            + chunk(b"IDAT", zlib.compress(b"\0\x20\x40\x80" * 4)) + chunk(b"IEND", b""))'
"$resmod" build --title "Closed streams" --picture pic.png -o REF.DLL || fail "resmod build"
sha256sum REF.DLL >reference.sums

# closed HOW COMMAND...: runs the command with all three standard streams
# closed (HOW = all) or standard error alone (HOW = error); it must succeed
# and leave the module and the reference module as they were. A program
# that writes its output into a file it opened would grow it without end:
# the run is bounded in time and in the size of what it may write.
closed() {
  local how=$1 status
  shift
  case "$how" in
    all) (ulimit -f 65536 && timeout 60 "$@" <&- >&- 2>&-) ;;
    error) (ulimit -f 65536 && timeout 60 "$@" 2>&- >/dev/null) ;;
  esac
  status=$?
  [ "$status" -eq 0 ] || fail "$* with $how streams closed: exit status $status"
  (cd sword && sha256sum --quiet -c "$work/module.sums") >/dev/null 2>&1 ||
    fail "$* with $how streams closed changed the module: $(cd sword && sha256sum --quiet -c "$work/module.sums" 2>&1)"
  sha256sum --quiet -c reference.sums >/dev/null 2>&1 || fail "$* with $how streams closed changed REF.DLL"
}

for how in all error; do
  rm -rf cache out.qdp verses.qdp
  closed "$how" "$qdp" make nt --module KJV --text --progress -o out.qdp
  [ -s out.qdp ] || fail "qdp make with $how streams closed wrote no package"
  closed "$how" "$qdp" verses verses.txt --module KJV -o verses.qdp
  [ -s verses.qdp ] || fail "qdp verses with $how streams closed wrote no package"
  closed "$how" "$qdp" modules
  closed "$how" "$qdp_sword" modules
  closed "$how" "$TOMUS_FULL" --show "John 3:16" --module KJV
  # The first search builds the index through tomus-full; the second is
  # answered by the front from the cache, which must stay as it was too.
  closed "$how" "$tomus" --search love --module KJV
  (cd cache && find . -type f -exec sha256sum {} +) >cache.sums
  closed "$how" "$tomus" --search love --module KJV
  (cd cache && sha256sum --quiet -c "$work/cache.sums") >/dev/null 2>&1 ||
    fail "a search from the cache with $how streams closed changed the cache"
  closed "$how" "$resmod" info REF.DLL
done

# The windows: a program that stays running holds /dev/null where its
# streams were closed.
mkdir -p folder
(cd folder && verse_folder 100 300 500 400)
write_driver <<'DRIVE'
streams_on_null() {
  local fd
  for fd in 0 1 2; do
    [ "$(readlink "/proc/$1/fd/$fd")" = /dev/null ] || fail "$2: descriptor $fd is $(readlink "/proc/$1/fd/$fd")"
  done
}
cd folder
"$quillday" <&- >&- 2>&- &
app_pid=$!
wait_until 20 has_window '^Quillday$' || fail "no Quillday window"
streams_on_null "$app_pid" quillday
kill "$app_pid"
"$TOMUS_FULL" <&- >&- 2>&- &
tomus_pid=$!
wait_until 20 has_window '^Tomus' || fail "no Tomus window"
streams_on_null "$tomus_pid" tomus-full
kill "$tomus_pid"
DRIVE
run_driver dbus-run-session -- || exit 1
echo "closed_streams_test: passed"
