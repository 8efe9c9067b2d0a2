#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Tomus's command line without a display: what --show, --search, --help and
# --version print, the exit statuses, wrong arguments, and the messages
# that say what to install. Arguments: the build directory, the source
# directory.
set -uo pipefail
build=$(cd "$1" && pwd)
tomus="$build/tools/tomus/tomus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }

# expect NAME STATUS STDOUT_FILE STDERR_FILE -- COMMAND...: the command
# exits with STATUS, its standard output equals the first file and its
# standard error the second ("-" for empty).
expect() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  "$@" > "$work/out" 2> "$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, want $status"
  if [ "$out" = - ]; then [ ! -s "$work/out" ] || fail "$name: printed $(head -c 200 "$work/out")"
  else diff -u "$out" "$work/out" > "$work/diff" || fail "$name: standard output: $(cat "$work/diff")"; fi
  if [ "$err" = - ]; then [ ! -s "$work/err" ] || fail "$name: said $(head -c 200 "$work/err")"
  else diff -u "$err" "$work/err" > "$work/diff" || fail "$name: standard error: $(cat "$work/diff")"; fi
}
# want LINE...: a file holding the lines, for expect.
want() { local file; file=$(mktemp "$work/want.XXXXXX"); printf '%s\n' "$@" > "$file"; echo "$file"; }

# --show: one verse a line, each beginning with its reference.
expect "show a passage" 0 "$(want \
  "Romans 8:28 And we know that all things work together for good to them that love God, to them who are the called according to his purpose." \
  "Romans 12:1 I beseech you therefore, brethren, by the mercies of God, that ye present your bodies a living sacrifice, holy, acceptable unto God, which is your reasonable service." \
  "Romans 12:2 And be not conformed to this world: but be ye transformed by the renewing of your mind, that ye may prove what is that good, and acceptable, and perfect, will of God.")" - \
  -- "$tomus" --show "Rom 8:28; 12:1-2"
expect "show from another module" 0 "$(want "John 11:35 Jesus wept.")" - -- "$tomus" --show "Jn 11:35" --module WEB
expect "show an unknown reference" 1 - "$(want 'tomus: there is no book called "Hezekiah"')" -- "$tomus" --show "Hezekiah 3:1"
expect "show a verse out of range" 1 - "$(want "tomus: Psalms 23 has 6 verses")" -- "$tomus" --show "Ps 23:7"
# The text as the module spaces it, without its markup; references across
# books split by ','; books in the module's language.
expect "show words a note stood between" 0 "$(want "Genesis 1:1 In the beginning, God created the heavens and the earth.")" - \
  -- "$tomus" --show "Genesis 1:1" --module WEB
expect "show the divine name" 0 "$(want "Exodus 6:3 And I appeared unto Abraham, unto Isaac, and unto Jacob, by the name of God Almighty, but by my name JEHOVAH was I not known to them.")" - \
  -- "$tomus" --show "Exodus 6:3"
expect "show a list across books" 0 "$(want \
  "Exodus 40:38 For the cloud of the LORD was upon the tabernacle by day, and fire was on it by night, in the sight of all the house of Israel, throughout all their journeys." \
  "Leviticus 1:1 And the LORD called unto Moses, and spake unto him out of the tabernacle of the congregation, saying,")" - \
  -- "$tomus" --show "Exodus 40:38, Leviticus 1:1"
expect "show in the module's language" 0 "$(want "Juan 3:16 Porque de tal manera amó Dios al mundo, que ha dado á su Hijo unigénito, para que todo aquel que en él cree, no se pierda, mas tenga vida eterna.")" - \
  -- "$tomus" --show "Juan 3:16" --module RV1909

# SWORD would read these as ranges Tomus was not asked for ("Rom 5-" runs to
# the end of the Bible).
expect "show an open range" 1 - "$(want "tomus: the chapter and verse cannot be read")" -- "$tomus" --show "Rom 5-; 8:1"
expect "show a range with two dashes" 1 - "$(want "tomus: the chapter and verse cannot be read")" \
  -- "$tomus" --show "Rom 5-1-15"
expect "show a list ending in a comma" 1 - "$(want "tomus: the chapter and verse cannot be read")" \
  -- "$tomus" --show "Rom 8:28,; 12:1"
# A book named with stray marks after it opens at its first chapter, as a
# book named alone does.
"$tomus" --show "Rev 1" > "$work/rev1"
expect "show a book with stray marks" 0 "$work/rev1" - -- "$tomus" --show "Re :v"
# The name Tomus gives a long list reads back (the window shows passages
# again by their names): 16 verses named in full, over 200 characters.
names=() lines=()
for verse in 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31; do
  names+=("Genesis 1:$verse")
  lines+=("$(grep -m1 "^Genesis 1:$verse " <("$tomus" --show "Gen 1"))")
done
long=$(IFS=';'; echo "${names[*]}" | sed 's/;/; /g')
[ "${#long}" -gt 200 ] || fail "the long list is only ${#long} characters"
expect "show a long list by its names" 0 "$(want "${lines[@]}")" - -- "$tomus" --show "$long"

# --search: the verses, then their count; 1 when nothing matches.
expect "search a phrase" 0 "$(want "John 11:35 Jesus wept." "1 matching verse")" - -- "$tomus" --search "jesus WEPT" --phrase
expect "search in a book" 0 "$(want "Jude 1:2 Mercy unto you, and peace, and love, be multiplied." \
  "Jude 1:21 Keep yourselves in the love of God, looking for the mercy of our Lord Jesus Christ unto eternal life." \
  "2 matching verses")" - \
  -- "$tomus" --search "mercy love" --book Jude
"$tomus" --search "only born" --phrase --module WEB > "$work/found"
grep -q "^John 3:16 For God so loved the world, that he gave his only born Son," "$work/found" \
  || fail "search a phrase a note stood in: John 3:16 not found: $(head -c 300 "$work/found")"
expect "search, nothing found" 1 "$(want "0 matching verses")" - -- "$tomus" --search "quetzalcoatl"
expect "search without words" 1 - "$(want "tomus: the search has no words")" -- "$tomus" --search " ,.; "
expect "search in an unknown book" 1 - "$(want 'tomus: there is no book called "Hezekiah"')" \
  -- "$tomus" --search love --book Hezekiah

# What to install when a module, or every module, is missing.
expect "a missing module" 1 - "$(want 'tomus: the Bible module "ESV" is not installed; install the SWORD module ESV (for example with installmgr), or apt install sword-text-kjv')" \
  -- "$tomus" --search love --module ESV
mkdir -p "$work/nosword/mods.d"
expect "no module at all" 1 - "$(want "tomus: no SWORD Bible module is installed; apt install sword-text-kjv")" \
  -- env SWORD_PATH="$work/nosword" HOME="$work" "$tomus" --show "Gen 1:1"

# A module whose data is missing or damaged has no text to show: that is an
# error naming what cannot be read, with the advice a search gives, not an
# empty verse. Each row: a name | what becomes of the module's data folder |
# the message (an extended regular expression).
kjv_data=/usr/share/sword/modules/texts/ztext/engKJV2006eb
while IFS='|' read -r name damage message; do
  broken="$work/broken"
  rm -rf "$broken" && mkdir -p "$broken/mods.d" "$broken/modules/texts/ztext"
  cp /usr/share/sword/mods.d/engKJV2006eb.conf "$broken/mods.d/"
  data="$broken/modules/texts/ztext/engKJV2006eb"
  case $damage in
    missing) ;;
    empty) mkdir "$data" ;;
    zeros) mkdir "$data" && for file in "$kjv_data"/*; do ln -s /dev/zero "$data/${file##*/}"; done ;;
    random) mkdir "$data" && for file in "$kjv_data"/*; do
              head -c "$(stat -c %s "$file")" /dev/urandom > "$data/${file##*/}"; done ;;
  esac
  # SWORD itself may complain first about what it could not read.
  SWORD_PATH="$broken" HOME="$work" timeout 60 "$tomus" --show "Gen 1:1" --module KJV > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "show, data $name: exit status $status, want 1"
  [ ! -s "$work/out" ] || fail "show, data $name: printed $(head -c 200 "$work/out")"
  tail -n 1 "$work/err" | grep -qE "^tomus: $message; apt install sword-text-kjv\$" ||
    fail "show, data $name: said $(cat "$work/err")"
done <<'ROWS'
folder missing|missing|the data of the module engKJV2006eb is missing \(.*/engKJV2006eb/\)
folder empty|empty|the data of the module engKJV2006eb is missing \(.*/engKJV2006eb/\)
files reading as zeros|zeros|the module engKJV2006eb is damaged: Genesis cannot be read \(ot.bzs is not a file\)
files of random bytes|random|the module engKJV2006eb is damaged: Genesis cannot be read \(.+\)
ROWS
# A verse a module leaves out, among verses it has, is shown empty.
expect "show a verse the module leaves out" 0 "$(want \
  "Acts 8:37 " \
  "Acts 8:38 He commanded the chariot to stand still, and they both went down into the water, both Philip and the eunuch, and he baptized him.")" - \
  -- "$tomus" --show "Acts 8:37-38" --module WEB

# --help and --version on standard output; wrong arguments give the usage
# on standard error and status 2.
"$tomus" --help > "$work/help" 2>&1 || fail "--help: status $?"
grep -q '^usage: tomus \[--module M\] \[--forward-xiphos\]$' "$work/help" || fail "--help: $(head -3 "$work/help")"
grep -q -- '--search WORDS \[--any | --phrase\] \[--book BOOK\] \[--module M\]' "$work/help" || fail "--help lacks --search"
"$tomus" --version > "$work/version" 2>&1 || fail "--version: status $?"
grep -qE '^tomus [0-9]+\.[0-9]+' "$work/version" || fail "--version: $(cat "$work/version")"
while IFS='|' read -r name message arguments; do
  read -ra args <<< "$arguments"
  "$tomus" "${args[@]}" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$name: status $status"
  [ ! -s "$work/out" ] || fail "$name: printed on standard output"
  [ "$(head -1 "$work/err")" = "tomus: $message" ] || fail "$name: $(head -1 "$work/err")"
  grep -q "^usage: tomus" "$work/err" || fail "$name: no usage"
done <<'ROWS'
an unknown option|unknown argument "--frobnicate"|--frobnicate
a stray word|unknown argument "Genesis"|Genesis
--show without its reference|--show needs a value|--show
--search without its words|--search needs a value|--search
--any with --phrase|--any and --phrase cannot go together|--search love --any --phrase
--book without --search|--any, --phrase and --book go with --search|--show Gen --book Gen
two actions|choose one of --show, --search, --help and --version|--show Gen --search love
ROWS

[ "$failures" -eq 0 ] && echo "tomus_cli: all passed"
exit "$failures"
