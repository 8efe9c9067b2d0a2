#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Settings > Get packages... on the real program, by keyboard only: the
# dialog opens from the menu's mnemonics, lists what a stand-in package tool
# answers, and Add runs the stand-in's make, which builds a small real
# package with qdp build; the dialog closes and the day shown (SaveFile on,
# so QUILLDAY.TXT) holds the new package's reading. Run from an
# installation that holds the plan ready-made, Add copies it instead of
# running make. The plans are listed by their names. Pictures of the
# dialog are taken with the default palette, a dark one and at 200 %; with
# QD_SCREENS_DIR set they are copied there (docs/screens is made that way).
set -uo pipefail
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 20 60 560 420 SaveFile=1

# The stand-in: the plan maker's command line, with a package made from a
# "fill monthly" source by the real qdp build.
mkdir -p "$work/bin" "$work/dark"
cat >"$work/bin/qdp" <<STANDIN
#!/bin/sh
case "\$1" in
plans)
  printf 'year 365  The whole Bible in a year\n  - name: Through the Bible in a Year\n  - deuterocanon: yes\n'
  printf 'psalms-proverbs 31  Psalms and Proverbs by the day of the month\n  - name: Psalms and Proverbs for the Day\n' ;;
modules)
  printf 'KJV KJV King James Version (1769) with Strongs Numbers\nWEB - World English Bible with Deuterocanon\n'
  printf '  - deuterocanon: Tobit, Judith, Wisdom, Sirach, Baruch, I Maccabees, II Maccabees, I Esdras, II Esdras\n' ;;
make)
  out= previous=
  for argument in "\$@"; do [ "\$previous" = -o ] && out=\$argument; previous=\$argument; done
  echo "\$*" >"$work/make-arguments"
  echo "progress 0 31"
  source=\$(mktemp)
  { printf 'fill monthly\nmarker -\ntitle Made Plan\ndescription A plan from the stand-in.\n'
    for day in \$(seq 1 31); do printf 'day %d\ntext Plan reading %d\nref Proverbs %d:1\n' \$day \$day \$day; done
  } >"\$source"
  "$build_dir/tools/qdp/qdp" build "\$source" -o "\$out" || exit 1
  rm -f "\$source"
  echo "progress 31 31" ;;
esac
STANDIN
chmod +x "$work/bin/qdp"
printf '[Colors:%s]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n' Window Button >"$work/dark/kdeglobals"
printf '[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n' >>"$work/dark/kdeglobals"
printf '[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=27,30,32\n' >>"$work/dark/kdeglobals"

write_driver <<'DRIVE'
export PATH="$WORK/bin:$PATH"
name=get-packages$([ "${PALETTE:-}" = dark ] && echo -dark)$([ "${QT_SCALE_FACTOR:-1}" = 1 ] || echo -200)
[ "${PALETTE:-}" != dark ] || export XDG_CONFIG_HOME="$WORK/dark" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
rm -f QUILLDAY.TXT
start_quillday '2026-03-14 10:00:00'
wait_until 30 file_has QUILLDAY.TXT "Verse of day" || fail "the day was not loaded"
focus_and_key "$win" alt+s e
wait_until 30 has_window '^Get Packages$' || fail "Get Packages did not open from Alt+S, P"
dialog=$(window_named '^Get Packages$')
# The pictures show the year plan from the module with the Deuterocanon,
# with what the plan then reads.
focus_and_key "$dialog" alt+m Down
settled_picture "$dialog" "$WORK/$name.png"
if [ "$name" != get-packages ]; then
  focus_and_key "$dialog" Escape
  wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Get Packages\$' | grep -q ." || fail "Escape left it open"
  exit_quillday
  exit 0
fi
# The module list has the focus with the second module chosen; Up
# chooses the first again, Alt+A adds.
focus_and_key "$dialog" Up alt+a
wait_until 20 bash -c "! xdotool search --onlyvisible --name '^Get Packages\$' | grep -q ." || fail "Add did not end the dialog"
[ "$(cat make-arguments)" = "make year --module KJV --progress -o YEARKJV.QDP" ] || fail "make ran with: $(cat make-arguments)"
wait_until 30 file_has QUILLDAY.TXT "Plan reading 14" || fail "the day does not show the new package: $(cat QUILLDAY.TXT)"
file_has QUILLDAY.TXT "Verse of day" || fail "the verse went missing"
exit_quillday

# Run from an installation that holds the King James plans ready-made, the
# program copies the plan instead of making it.
mkdir -p inst/bin inst/share/quillday/plans
cp "$quillday" inst/bin/quillday
{ printf 'fill monthly\nmarker -\ntitle Installed Plan\ndescription Ready-made.\n'
  for day in $(seq 1 31); do printf 'day %d\ntext Installed reading %d\n' $day $day; done
} >installed.txt
"$BUILD/tools/qdp/qdp" build installed.txt -o inst/share/quillday/plans/psalms-proverbs.qdp || fail "no installed plan"
rm -f make-arguments QUILLDAY.TXT
quillday="$WORK/inst/bin/quillday"
start_quillday '2026-03-14 10:00:00'
wait_until 30 file_has QUILLDAY.TXT "Plan reading 14" || fail "the installed program did not load the day"
focus_and_key "$win" alt+s e
wait_until 30 has_window '^Get Packages$' || fail "Get Packages did not open in the installed program"
dialog=$(window_named '^Get Packages$')
focus_and_key "$dialog" Down alt+a
wait_until 20 bash -c "! xdotool search --onlyvisible --name '^Get Packages\$' | grep -q ." || fail "Add did not end the dialog"
cmp -s PSALMKJV.QDP inst/share/quillday/plans/psalms-proverbs.qdp || fail "PSALMKJV.QDP is not the installed plan"
[ ! -e make-arguments ] || fail "qdp make ran for an installed plan: $(cat make-arguments)"
wait_until 30 file_has QUILLDAY.TXT "Installed reading 14" || fail "the day does not show the copied plan"
exit_quillday
DRIVE
run_driver || exit 1
PALETTE=dark run_driver || exit 1
QT_SCALE_FACTOR=2 SCREEN=2048x1536x24 run_driver || exit 1

for picture in get-packages get-packages-dark get-packages-200; do
  [ "$(colours "$work/$picture.png")" -gt 8 ] || fail "the picture of $picture shows nothing"
done
# The dark palette reaches the dialog: its picture is darker on the whole.
light=$(convert "$work/get-packages.png" -colorspace Gray -format '%[fx:mean]' info:)
dark=$(convert "$work/get-packages-dark.png" -colorspace Gray -format '%[fx:mean]' info:)
python3 -c "import sys; sys.exit(0 if $dark < $light / 2 else 1)" || fail "the dark dialog is not dark: $dark against $light"
if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work"/get-packages*.png "$QD_SCREENS_DIR/"
fi
echo "PASS"
