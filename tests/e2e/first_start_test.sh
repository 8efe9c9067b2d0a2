#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The first start of the reading folder, as the menu entry makes it
# (quillday --reading-folder, a HOME of the test's own, an installation
# that holds the samples): the folder is filled and the window opens two
# thirds of the screen high, no wider than high, whole on the screen and
# in its middle. The user moves it; the placement is stored at exit like
# any other, and the next start opens the window where it was left. A
# start in a folder without QUILLDAY.INI keeps the small initial window in
# the bottom-left corner.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
# An installation: the program and its samples in PREFIX/share/quillday.
mkdir -p inst/bin inst/share/quillday/samples home plain
cp "$quillday" inst/bin/quillday
for sample in BOOKS.DLL DAYVERSE.QDP PROVERBS.QDP PSALMS.OFF QUILLDAY.INI QUIZ.QDP YEARPLAN.DLL YEARPLAN.QDP; do
  cp "$source_dir/samples/$sample" inst/share/quillday/samples/
done

write_driver <<'DRIVE'
export HOME="$WORK/home" HELP="$SOURCE/samples"
unset XDG_DATA_HOME
folder="$HOME/.local/share/quillday"
quillday="$WORK/inst/bin/quillday"
screen_width=$(xwininfo -root | awk '/Width:/{print $2}')
screen_height=$(xwininfo -root | awk '/Height:/{print $2}')

# start_in_reading_folder: the menu entry's command line, from the home folder.
start_in_reading_folder() {
  (cd "$HOME" && QUILLDAY_CLOCK='2026-03-14 10:00:00' exec "$quillday" --reading-folder) &
  app_pid=$!
  wait_until 20 has_window '^Quillday$' || fail "no Quillday window"
  win=$(window_named '^Quillday$')
}
rectangle_is() { [ "$(pm_rectangle "$win")" = "$1" ]; }
# near A B: A and B differ by at most 2 pixels.
near() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
readers_window() {
  local x y cx cy
  read -r x y cx cy < <(pm_rectangle "$win")
  near "$cy" $((screen_height * 2 / 3)) && [ "$cx" -ge 400 ] && [ "$cx" -le "$cy" ] &&
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + cx)) -le "$screen_width" ] && [ $((y + cy)) -le "$screen_height" ] &&
    near $((2 * x + cx)) "$screen_width" && near $((2 * y + cy)) "$screen_height"
}

start_in_reading_folder
wait_until 30 readers_window ||
  fail "the first start's window stands at $(pm_rectangle "$win") on a screen of ${screen_width}x$screen_height"
[ -e "$folder/YEARPLAN.QDP" ] || fail "the reading folder was not filled: $(ls "$folder")"

# The user moves the window 60 right and 40 down.
read -r left bottom cx cy < <(pm_rectangle "$win")
moved="$((left + 60)) $((bottom - 40)) $cx $cy"
if under_window_manager; then
  read -r x y width height < <(outer_geometry "$win")
  drag $((x + 150)) $((y + 10)) 60 40
else
  read -r x y width height < <(geometry "$win")
  xdotool windowmove "$win" $((x + 60)) $((y + 40))
fi
wait_until 30 rectangle_is "$moved" || fail "the window stands at $(pm_rectangle "$win") after the move, not $moved"
exit_quillday

start_in_reading_folder
wait_until 30 rectangle_is "$moved" || fail "the second start opened at $(pm_rectangle "$win"), not where it was left ($moved)"
stays 1 rectangle_is "$moved" || fail "the second start's window moved to $(pm_rectangle "$win")"
exit_quillday

# A folder that holds no profile keeps the initial placement.
cd "$WORK/plain"
cp "$SOURCE/samples/DAYVERSE.QDP" .
start_quillday '2026-03-14 10:00:00'
wait_until 30 rectangle_is "0 0 400 400" || fail "a folder without a profile opened at $(pm_rectangle "$win")"
exit_quillday
DRIVE
run_driver || exit 1
echo "PASS"
