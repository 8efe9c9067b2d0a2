# SPDX-License-Identifier: GPL-2.0-or-later
# Shared helpers of the end-to-end tests: a scratch folder, waiting, and the
# program's window under an X server.
#
# Usage in a test: source this file with the build dir and source dir as
# $1 and $2, then call the helpers. Every helper fails the test (exit 1)
# with a message when its condition is not met in time.

build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
quillday="$build_dir/src/quillday"
qdp="$build_dir/tools/qdp/qdp"
fixtures="$source_dir/tests/e2e/lib"
export PYTHONPATH="$fixtures${PYTHONPATH:+:$PYTHONPATH}"

# A script run inside the X server gets the outer test's folder as $WORK
# and leaves it for the outer test to remove.
if [ -n "${WORK:-}" ]; then
  work=$WORK
  own_work=
else
  work=$(mktemp -d /tmp/quillday-e2e.XXXXXX)
  own_work=1
fi

# The programs of the project a test reaches through PATH (Quillday starts
# Tomus and qdp so) are the build tree's, never an installed copy: PATH is
# a folder of links to them, then $QD_SYSTEM_PATH, a folder of links to the
# system's programs (${QD_SYSTEM_FOLDERS:-/usr/local/bin:/usr/bin:/bin}, the
# first of a name) without the project's names. A test that must find no
# Tomus puts $QD_SYSTEM_PATH alone behind its own folder. The outer test
# owns no display and no session bus until run_driver gives it its own.
project_programs=(quillday qdp qdp-sword tomus tomus-full resmod)
own_path() {
  local links=$work/.path/build system=$work/.path/system folder program name
  local -A taken=()
  local -a chosen=()
  for name in "${project_programs[@]}"; do taken[$name]=1; done
  mkdir -p "$links" "$system"
  for program in src/quillday tools/qdp/qdp tools/tomus/tomus tools/resmod/resmod; do
    ln -s "$build_dir/$program" "$links/${program##*/}"
  done
  local IFS=:
  for folder in ${QD_SYSTEM_FOLDERS:-/usr/local/bin:/usr/bin:/bin}; do
    for program in "$folder"/*; do
      name=${program##*/}
      [ -n "${taken[$name]:-}" ] || [ ! -x "$program" ] && continue
      taken[$name]=1
      chosen+=("$program")
    done
  done
  [ "${#chosen[@]}" -eq 0 ] || ln -s "${chosen[@]}" "$system/"
  export QD_SYSTEM_PATH=$system PATH=$links:$system
}
if [ -n "$own_work" ]; then
  own_path
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS
fi
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "$own_work" ] && rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$fixtures/wait.sh"

# The window id of the first visible window whose title matches.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# focus_and_key WINDOW KEY...: focuses the window, then types the keys through XTEST.
focus_and_key() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.2
  xdotool key --delay 80 "$@"
}

# geometry WINDOW: "x y width height" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                            /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# colours PNG: the number of distinct colours of a picture.
colours() { convert "$1" -format '%k' info:; }

# same_picture PNG PNG: the two pictures have the same pixels.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# settled_picture WINDOW PNG: a picture of the window once it is drawn and
# has stopped changing: two pictures 0.2 s apart are the same and show more
# than a bare background (at most 30 s).
settled_picture() {
  local window=$1 file=$2 previous="$2.before.png"
  import -window "$window" "$previous" 2>/dev/null
  wait_until 30 picture_repeats "$window" "$file" "$previous" || fail "$window was not drawn or kept changing"
  rm -f "$previous"
}
picture_repeats() {
  import -window "$1" "$2" || return 1
  if same_picture "$2" "$3" && [ "$(colours "$2")" -gt 2 ]; then return 0; fi
  mv -f "$2" "$3"
  return 1
}

# changed_picture WINDOW BEFORE PNG: waits until the window no longer
# looks as in the picture BEFORE, then takes its settled picture.
changed_picture() {
  wait_until 30 picture_differs "$1" "$2" "$3" || fail "$1 did not change"
  settled_picture "$1" "$3"
}
picture_differs() { import -window "$1" "$3" && ! same_picture "$2" "$3"; }

# picture_becomes WINDOW EXPECTED PNG: waits until the window looks as in
# the picture EXPECTED (at most 30 s); PNG keeps the last picture taken.
picture_becomes() { wait_until 30 picture_same_as "$1" "$2" "$3"; }
picture_same_as() { import -window "$1" "$3" && same_picture "$2" "$3"; }

has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { ! has_window "$1"; }

# other_window TITLE WINDOW: a visible window whose title matches, other
# than WINDOW (a message box captioned like its dialog).
other_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -v -x -e "$2" | head -n 1; }
has_other_window() { [ -n "$(other_window "$1" "$2")" ]; }

# has_focus WINDOW: the window has the X input focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# answer_message_box TITLE DIALOG KEY: waits until the message box
# captioned TITLE over DIALOG has appeared and taken the focus, then types
# KEY to whatever has the focus.
answer_message_box() {
  wait_until 30 has_other_window "$1" "$2" || fail "no message box $1 over $2"
  local box
  box=$(other_window "$1" "$2")
  wait_until 30 has_focus "$box" || fail "the message box $1 did not take the focus"
  xdotool key "$3"
}

# start_quillday [DATE]: starts the program in the current folder, its clock
# at DATE ("YYYY-MM-DD hh:mm:ss", local time, then running on) when given,
# and waits for its main window; sets app_pid and win. The date is given
# through the layer's test-only clock variable QUILLDAY_CLOCK rather than a
# preloaded time library, which AddressSanitizer does not tolerate.
start_quillday() {
  if [ -n "${1:-}" ]; then
    QUILLDAY_CLOCK="$1" "$quillday" &
  else
    "$quillday" &
  fi
  app_pid=$!
  wait_until 20 has_window '^Quillday$' || fail "no Quillday window"
  win=$(window_named '^Quillday$')
}

# exit_quillday: Exit (F3) in the main window; fails unless the program then
# ends with status 0.
exit_quillday() {
  focus_and_key "$win" F3
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# write_driver <<'DRIVE' ... DRIVE: the script read from standard input
# becomes $work/drive.sh, below lines that source this file and go to $work.
write_driver() {
  {
    printf '#!/usr/bin/env bash\nset -uo pipefail\nsource "$COMMON" "$BUILD" "$SOURCE"\ncd "$WORK"\nstart_window_manager\n'
    cat
  } >"$work/drive.sh"
  chmod +x "$work/drive.sh"
}

# run_driver [WRAPPER...]: runs $work/drive.sh on a virtual X server of
# ${SCREEN:-1024x768x24}, through the wrapper when one is given
# (dbus-run-session --). The server picks a free display number itself and
# writes it once it accepts connections (-displayfd): tests that start
# servers side by side cannot end up on the same one, as they could when
# each looked for a free number first (xvfb-run -a).
run_driver() {
  local display_file=$work/.display xvfb status
  : >"$display_file"
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 3>"$display_file" >"$work/.xvfb.log" 2>&1 &
  xvfb=$!
  if ! wait_until 30 test -s "$display_file"; then
    echo "FAIL: the X server did not start: $(cat "$work/.xvfb.log")"
    kill "$xvfb" 2>/dev/null
    return 1
  fi
  DISPLAY=":$(head -n 1 "$display_file")" COMMON="$source_dir/tests/e2e/lib/common.sh" BUILD="$build_dir" \
    SOURCE="$source_dir" WORK="$work" "$@" "$work/drive.sh"
  status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  return "$status"
}

# verse_folder X Y CX CY [KEY=VALUE...]: fills the current folder with the
# help library, one package of a verse a day (VERSE.QDP) and QUILLDAY.INI
# with the window at X Y, CX by CY, and each KEY a short of VALUE.
verse_folder() {
  cp "$source_dir/samples/QUILLDAY.HLP" .
  python3 - "$@" <<'PY'
import sys
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse"], "-", lambda k: "Verse of day %d. -John 3:%d" % (k, k % 30 + 1))
x, y, cx, cy = (int(n) for n in sys.argv[1:5])
keys = [(name, f.short(int(value))) for name, value in (key.split("=", 1) for key in sys.argv[5:])]
f.write_settings(*keys, x=x, y=y, cx=cx, cy=cy)
PY
}

# drag X Y DX DY: presses button 1 at (X, Y), moves the pointer by (DX, DY)
# in two steps and releases it there.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) sleep 0.3 \
    mousemove $(($1 + $3)) $(($2 + $4)) sleep 0.3 mouseup 1
}

# start_accessibility: inside a driver on a private session bus, starts the
# accessibility bus and its registry with Qt's bridge always on, and stops
# the bus launcher at exit. The registry starts on the first call to it; it
# is started here, so that its start is not part of the program's (once, on
# a loaded machine, the program's window had not appeared after 20 s).
start_accessibility() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap 'kill $launcher 2>/dev/null; cleanup' EXIT
  wait_until 30 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
    fail "the accessibility bus did not start"
  wait_until 20 /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi
Atspi.get_desktop(0).get_child_count()' || fail "the accessibility registry did not start"
}

# kde_palette FOLDER WINDOW VIEW TEXT SELECTION: FOLDER/kdeglobals with a
# palette as KDE writes it: window, view (lists and fields), buttons and
# selection, each its background and text ("R,G,B").
kde_palette() {
  local folder=$1 window=$2 view=$3 text=$4 selection=$5
  mkdir -p "$folder"
  {
    for group in Window Button; do printf '[Colors:%s]\nBackgroundNormal=%s\nForegroundNormal=%s\n' "$group" "$window" "$text"; done
    printf '[Colors:View]\nBackgroundNormal=%s\nForegroundNormal=%s\n' "$view" "$text"
    printf '[Colors:Selection]\nBackgroundNormal=%s\nForegroundNormal=%s\n' "$selection" "$view"
  } >"$folder/kdeglobals"
}

# ---- Window manager ---------------------------------------------------------------
# With QD_WM=openbox the tests run under a reparenting window manager:
# start_window_manager (called by every driver) starts it in the X server
# and waits until it manages the screen; without QD_WM the server stays
# bare. ctest runs every end-to-end test both ways (e2e.NAME and
# e2e.openbox.NAME).

has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_window_manager() {
  case "${QD_WM:-}" in
    "") return 0 ;;
    openbox) openbox --sm-disable >"$WORK/openbox.log" 2>&1 & ;;
    *) fail "unknown window manager QD_WM=$QD_WM" ;;
  esac
  wait_until 30 has_window_manager || fail "the window manager did not start: $(cat "$WORK/openbox.log")"
}

under_window_manager() { [ -n "${QD_WM:-}" ]; }

# The outer test is skipped (status 77) when the window manager asked for
# is not installed.
if [ -n "${QD_WM:-}" ] && [ -z "${WORK:-}" ] && ! command -v "$QD_WM" >/dev/null; then
  echo "SKIP: $QD_WM is not installed" >&2
  exit 77
fi

# frame_of WINDOW: the window manager's frame around a window (the window
# itself on a bare server): its ancestor just below the root.
frame_of() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/xwininfo: Window id:/{print $4}')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id/{print $4}') &&
    [ -n "$parent" ] && [ "$parent" != "$root" ] && [ "$parent" != 0x0 ]; do
    window=$parent
  done
  echo "$window"
}

# outer_geometry WINDOW: "x y width height" of the window with its
# decorations, in X coordinates (y down from the top of the screen).
outer_geometry() { geometry "$(frame_of "$1")"; }

# pm_rectangle WINDOW: "x y cx cy" of the window with its decorations in
# the program's coordinates (y up from the bottom of the screen).
pm_rectangle() {
  local x y width height screen_height
  read -r x y width height < <(outer_geometry "$1")
  screen_height=$(xwininfo -root | awk '/Height:/{print $2}')
  echo "$x $((screen_height - y - height)) $width $height"
}
