#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# resmod: building reference modules and reading them back, usage errors and
# failures, and the sample modules. Arguments: the build directory, the
# source directory.
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
resmod="$build/tools/resmod/resmod"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

source "$source_dir/tests/tools/lib/tally.sh"

# expect NAME STATUS TEXT -- COMMAND...: the command exits with STATUS and its
# output (standard output and error together) contains TEXT.
expect() {
  local name=$1 status=$2 text=$3
  shift 4
  local output rc
  output=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ]; then
    fail "$name: exit status $rc, wanted $status; output: $output"
  elif [[ "$output" != *"$text"* ]]; then
    fail "$name: output lacks '$text'; output: $output"
  else
    pass
  fi
}

# Pictures made with the standard library alone: a PNG of any size, a BMP,
# a PNG cut short and a text file.
python3 - <<'EOF'
import struct, zlib

def png(path, width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\x20\x40\x80" * width for _ in range(height))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    open(path, "wb").write(data)
    return data

def bmp(path, width, height):
    row = (b"\x80\x40\x20" * width).ljust((width * 3 + 3) // 4 * 4, b"\0")
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + pixels)

big = png("big.png", 400, 360)
png("small.png", 3, 2)
bmp("pic.bmp", 20, 10)
open("cut.png", "wb").write(big[: len(big) // 2])
open("words.png", "w").write("not a picture at all\n")
EOF

# ---- Round trip ---------------------------------------------------------------
expect "build from PNG" 0 "" -- "$resmod" build --title "Books of the Bible" --picture big.png -o BOOKS.DLL
expect "info of PNG module" 0 $'string 1: Books of the Bible\nbitmap 1: PNG, 400 x 360 pixels, '"$(stat -c %s big.png) bytes" \
  -- "$resmod" info BOOKS.DLL
expect "build from BMP, output with -o= spelling" 0 "" -- "$resmod" build --picture pic.bmp --title "Plan" --output=plan.dll
expect "info of BMP module" 0 "bitmap 1: BMP, 20 x 10 pixels, $(stat -c %s pic.bmp) bytes" -- "$resmod" info plan.dll
expect "title of 59 characters, one in code page 850" 0 "" \
  -- "$resmod" build --title "Évangiles$(printf 'x%.0s' {1..50})" --picture small.png -o LONGEST.DLL
expect "info shows the code page 850 title as UTF-8" 0 "string 1: Évangiles$(printf 'x%.0s' {1..50})" \
  -- "$resmod" info LONGEST.DLL

# The container holds the title and the picture byte for byte, where its
# entries say, and nothing else (the layout of docs/resource-module.md).
if python3 - "$work/BOOKS.DLL" "$work/big.png" <<'EOF'
import struct, sys
image = open(sys.argv[1], "rb").read()
picture = open(sys.argv[2], "rb").read()
magic, version, count, size = struct.unpack_from("<8sHHI", image, 0)
assert magic == b"\x89QRM\r\n\x1a\n" and version == 1 and count == 2 and size == len(image), (magic, version, count, size)
found = {}
for i in range(count):
    kind, ident, offset, length, reserved = struct.unpack_from("<HHIII", image, 16 + 16 * i)
    assert reserved == 0
    found[(kind, ident)] = image[offset:offset + length]
assert found == {(1, 1): b"Books of the Bible", (2, 1): picture}, sorted(found)
assert len(image) == 16 + 2 * 16 + len(b"Books of the Bible") + len(picture)
EOF
then pass; else fail "the container's layout"; fi

# ---- Usage errors (exit status 2) ------------------------------------------------
expect "no command" 2 "Usage: resmod COMMAND" -- "$resmod"
expect "unknown command" 2 "resmod: unknown command 'make'" -- "$resmod" make
expect "missing title" 2 "resmod build: missing --title" -- "$resmod" build --picture big.png -o A.DLL
expect "missing picture" 2 "resmod build: missing --picture" -- "$resmod" build --title T -o A.DLL
expect "missing output" 2 "resmod build: missing --output" -- "$resmod" build --title T --picture big.png
expect "unknown option" 2 "unknown option '--size'" -- "$resmod" build --size 3 --title T --picture big.png -o A.DLL
expect "stray argument" 2 "unexpected argument 'extra'" -- "$resmod" build extra --title T --picture big.png -o A.DLL
expect "empty title" 2 "the title is empty" -- "$resmod" build --title "" --picture big.png -o A.DLL
expect "title of 60 characters" 2 "the title is longer than 59 characters" \
  -- "$resmod" build --title "$(printf 'y%.0s' {1..60})" --picture big.png -o A.DLL
expect "title outside code page 850" 2 "characters code page 850 lacks" -- "$resmod" build --title "Tick ✓" --picture big.png -o A.DLL
expect "title with a tab" 2 "control character" -- "$resmod" build --title $'A\tB' --picture big.png -o A.DLL
for output in A.so A OUT/A TOOLONGNA.DLL A.B.DLL .DLL "MY MAPS.DLL"; do
  expect "output named '$output'" 2 "the module file is named NAME.DLL" \
    -- "$resmod" build --title T --picture big.png -o "$output"
done
expect "info without a file" 2 "resmod info: missing module file" -- "$resmod" info
expect "info of two files" 2 "more than one module file" -- "$resmod" info BOOKS.DLL plan.dll

# ---- Failures (exit status 1) ----------------------------------------------------------
expect "picture absent" 1 "cannot open 'nowhere.png'" -- "$resmod" build --title T --picture nowhere.png -o A.DLL
expect "picture is text" 1 "'words.png' is not a PNG or BMP picture" -- "$resmod" build --title T --picture words.png -o A.DLL
expect "picture cut short" 1 "'cut.png' is a damaged picture" -- "$resmod" build --title T --picture cut.png -o A.DLL
[ -e A.DLL ] && fail "a failed build left A.DLL behind" || pass
head -c 100 BOOKS.DLL >CUT.DLL
cp /bin/sh SHELL.DLL
expect "info of a module cut short" 1 "'CUT.DLL' is not a reference module" -- "$resmod" info CUT.DLL
expect "info of a program" 1 "'SHELL.DLL' is not a reference module" -- "$resmod" info SHELL.DLL
expect "info of a missing file" 1 "cannot open 'NONE.DLL'" -- "$resmod" info NONE.DLL

# ---- Help -------------------------------------------------------------------------
expect "help" 0 "  build --title TEXT --picture FILE -o NAME.DLL" -- "$resmod" --help
expect "help of build" 0 "Usage: resmod build" -- "$resmod" build --help
expect "help of info" 0 "Usage: resmod info" -- "$resmod" info -h

# ---- The sample modules ---------------------------------------------------------------
# Each has a title and a square picture of at least 325 x 325 pixels.
samples=("$source_dir"/samples/*.DLL)
[ -e "${samples[0]}" ] || fail "no sample modules in samples/"
for module in "${samples[@]}"; do
  [ -e "$module" ] || continue
  [ "$(basename "$module")" = BPMCC.DLL ] && continue  # the built-in control library, if a copy lies there
  info=$("$resmod" info "$module" 2>&1)
  if [[ "$info" =~ string\ 1:\ .+$'\n'bitmap\ 1:\ PNG,\ ([0-9]+)\ x\ ([0-9]+)\ pixels ]] &&
    [ "${BASH_REMATCH[1]}" -ge 325 ] && [ "${BASH_REMATCH[1]}" -eq "${BASH_REMATCH[2]}" ] &&
    [[ "$info" != *missing* ]]; then
    pass
  else
    fail "sample $(basename "$module"): $info"
  fi
done

tally "resmod"
