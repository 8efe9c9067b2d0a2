#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A day of a plan made with its passages (qdp make year --text), from the
# King James Version and from the Reina-Valera 1909, each in a folder of its
# own: what a screen reader reads of the page shows the first chapter under
# a heading on a line of its own and every verse number apart from its words,
# and the day's line in QUILLDAY.TXT reads on without any layout code.
# Pictures of the top of the page are taken under the default palette and a
# dark one (KDE's Breeze Dark colours); with QD_SCREENS_DIR set they are
# copied there (docs/screens is made that way).
set -uo pipefail
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
for bible in KJV RV1909; do
  mkdir "$bible"
  "$qdp" make year --module "$bible" --text -o "$bible/YEAR.QDP" >"$bible.log" 2>&1 ||
    fail "qdp make year --module $bible --text: $(cat "$bible.log")"
  cp "$source_dir/samples/QUILLDAY.HLP" "$bible/"
  (cd "$bible" && python3 -c 'import fixtures as f; f.write_settings(("SaveFile", f.short(1)), x=20, y=40, cx=640, cy=700)')
done
kde_palette "$work/dark" 49,54,59 27,30,32 252,252,252 61,174,233

write_driver <<'DRIVE'
if [ "$PALETTE" != default ]; then
  export XDG_CONFIG_HOME="$WORK/$PALETTE" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
fi
start_accessibility
cd "$WORK/$BIBLE"
rm -f QUILLDAY.TXT
start_quillday '2027-01-01 10:00:00'
wait_until 30 file_has QUILLDAY.TXT "$DAY_ONE" || fail "$BIBLE: the plan's first day was not loaded"
# page: the lines of the page of readings as a screen reader reads them.
page() { /usr/bin/python3 "$fixtures/atspi_dump.py" quillday Quillday | awk -F'\t' '$1 == "document frame" { print $4 }'; }
wait_until 30 bash -c "$(declare -f page); fixtures='$fixtures'; page | grep -q -F '$FIRST_WORDS'" ||
  fail "$BIBLE: the page does not read \"$FIRST_WORDS\": $(page)"
text=$(page | sed 's/ | /\n/g')
# The headings and the numbers are drawn on their own, the words apart.
for line in "$HEADING" 1 2 3; do
  grep -q -x -F -- "$line" <<<"$text" || fail "$BIBLE: no line \"$line\" of its own on the page: $text"
done
grep -q -x -F -- "$FIRST_WORDS" <<<"$(sed 's/^ *//; s/ *$//' <<<"$text")" ||
  grep -q -- "^$FIRST_WORDS " <<<"$text" || fail "$BIBLE: the first verse's words are not apart from its number: $text"
settled_picture "$win" "$WORK/passages-${BIBLE,,}-$PALETTE.png"
exit_quillday
DRIVE

run_bible() {
  BIBLE=$1 FIRST_WORDS=$2 HEADING=$3 DAY_ONE=$4 PALETTE=$5 run_driver dbus-run-session --
}
for palette in default dark; do
  run_bible KJV "In the beginning God created the heaven and the earth." "Genesis 1" "(day 1 of 365)" "$palette" || exit 1
  run_bible RV1909 "EN el principio crió Dios los cielos y la tierra." "Génesis 1" " 1 de 365)" "$palette" || exit 1
done

for bible in KJV RV1909; do
  python3 - "$bible/QUILLDAY.TXT" <<'PY' || fail "$bible: QUILLDAY.TXT holds layout codes or lost the verse numbers"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(1 if any(code in data for code in b"\x1d\x1e\x1f") or b" 1 " not in data else 0)
PY
done

if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work"/passages-*.png "$QD_SCREENS_DIR/"
fi
echo "PASS"
