#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What a screen reader sees through AT-SPI (at-spi2-core on a private
# session bus, Qt's bridge always on): the page of readings is a document
# whose text holds each reading's title, text and reference in order, and
# not a hidden quiz answer until Ctrl+A shows it; the dialogs' controls
# have their roles, names and states: radio buttons, check boxes, the
# bitmap buttons by their captions, lists with their items, static texts;
# after a day step the window's name gives the shown day.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse"], "-",
                lambda k: "For God so loved the world, day %d. -John 3:16" % k, "A verse for every day.")
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\",
                lambda k: "Who built the ark, question %d? \\Noah built it" % k, "A question for every day.")
f.write_settings(x=20, y=60, cx=560, cy=420)
PY
cp "$source_dir/samples/BOOKS.DLL" "$source_dir/samples/QUILLDAY.HLP" "$work/"

write_driver <<'DRIVE'
start_accessibility
start_quillday '2026-03-01 10:00:00'

# seen [WINDOW]: what the screen reader sees of the program (or of one window).
seen() { /usr/bin/python3 "$fixtures/atspi_dump.py" quillday "$@"; }
# sees WINDOW LINE...: each line begins one object's "role<TAB>name<TAB>states"
# (the states it lists first: checked, focused, focusable).
sees() {
  local window=$1 tree
  shift
  tree=$(seen "$window") || fail "no accessible tree for $window"
  for line in "$@"; do
    grep -q -F -- "$line" <<<"$tree" || { echo "$tree" >&2; fail "$window: no \"$line\""; }
  done
}
# page: the text of the page of readings.
page() { seen Quillday | awk -F'\t' '$1 == "document frame" { print $4 }'; }

wait_until 30 bash -c "$(declare -f seen page); fixtures='$fixtures'; page | grep -q 'Daily Verse'" ||
  fail "the page of readings tells nothing: $(seen Quillday)"
# Each reading in order, the readings in the order of the folder.
text=$(page)
for reading in "Daily Verse | For God so loved the world, day 59. | - John 3:16" \
  "Daily Bible Quiz | Who built the ark, question 59?"; do
  grep -q -F -- "$reading" <<<"$text" || fail "the page reads \"$text\", without \"$reading\""
done
[ "$(grep -o ' | ' <<<"$text" | wc -l)" -eq 4 ] || fail "the page reads \"$text\": not five lines"
focus_and_key "$win" ctrl+a
wait_until 30 bash -c "$(declare -f seen page); fixtures='$fixtures'; page | grep -q 'Noah built it'" ||
  fail "the answer shown is not read: $(page)"
focus_and_key "$win" ctrl+a
wait_until 30 bash -c "$(declare -f seen page); fixtures='$fixtures'; ! page | grep -q 'Noah'" ||
  fail "the answer hidden again is still read"

focus_and_key "$win" ctrl+g
wait_until 30 has_window '^Program Settings$' || fail "Program Settings did not open"
sees "Program Settings" $'dialog\tProgram Settings\tfocusable' \
  $'radio button\tDate\tchecked,focusable' $'radio button\tIncremental\tfocusable' \
  $'radio button\tRandom\tfocusable' $'check box\tSave to File\tfocusable' $'check box\tUpdate Daily\tchecked,focusable' \
  $'push button\tOK\tfocused,focusable' $'push button\tCancel\tfocusable' $'push button\tSave\tfocusable' \
  $'push button\tHelp\tfocusable'
tree=$(seen "Program Settings")
grep -q -P '^\S[^\t]*\tQuote Method\t' <<<"$tree" || fail "the Quote Method frame has no name: $tree"
focus_and_key "$(window_named '^Program Settings$')" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." || fail "Program Settings stayed"

focus_and_key "$win" ctrl+k
wait_until 30 has_window '^Package Settings$' || fail "Package Settings did not open"
sees "Package Settings" $'list item\tQUIZ.QDP\t' $'list item\tVERSE.QDP\t' $'list item\tLiberation Serif\t' \
  $'list item\t06\t' $'label\tEnabled\t' $'label\tFont\t' $'push button\tOn / Off\tfocusable' \
  $'push button\tAssign\tfocusable'
# Each list is named by the label above it.
sees "Package Settings" $'list\tEnabled\t' $'list\tDisabled\t' $'list\tFont\t' $'list\tSize\t'
[ "$(seen "Package Settings" | grep -c -P '^list\t')" -eq 4 ] || fail "Package Settings has not four lists"
focus_and_key "$(window_named '^Package Settings$')" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Package Settings\$' | grep -q ." || fail "Package Settings stayed"

# Entry fields in a captioned frame are named by the caption.
focus_and_key "$win" ctrl+d
wait_until 30 has_window '^Start Date$' || fail "Start Date did not open"
sees "Start Date" $'text\tMonth\t' $'text\tDay\t'
focus_and_key "$(window_named '^Start Date$')" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Start Date\$' | grep -q ." || fail "Start Date stayed"

focus_and_key "$win" ctrl+r
wait_until 30 has_window '^References$' || fail "References did not open"
sees References $'push button\tView\tfocusable' $'push button\tCancel\tfocusable' $'list item\tBOOKS.DLL\t'
tree=$(seen References)
grep -q -P '^image\t' <<<"$tree" || fail "the picture is not an image: $tree"
focus_and_key "$(window_named '^References$')" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^References\$' | grep -q ." || fail "References stayed"

# A day back: the window's name says whose readings are shown, for the
# screen reader as in the title bar; Day reset names it "Quillday" again.
focus_and_key "$win" ctrl+Left
wait_until 30 bash -c "$(declare -f seen); fixtures='$fixtures'; seen | grep -q -P '\tQuillday - Sat Feb 28, 2026\t'" ||
  fail "the screen reader does not hear the shown day: $(seen | head -n 3)"
[ "$(xdotool getwindowname "$win")" = "Quillday - Sat Feb 28, 2026" ] || fail "title $(xdotool getwindowname "$win")"
focus_and_key "$win" ctrl+Home
wait_until 30 bash -c "$(declare -f seen); fixtures='$fixtures'; seen | grep -q -P '^[^\t]*\tQuillday\t'" ||
  fail "after Day reset the screen reader hears: $(seen | head -n 3)"
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1
echo "PASS"
