#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program's dialogs under an X server: each opens from its key or
# menu item and closes again; Program Settings' Save writes QUILLDAY.INI;
# Package Settings' On / Off renames a package, and the day reloaded after
# it (SaveFile on, so QUILLDAY.TXT) shows the change. A picture is taken of
# every dialog at 100 % and of two at 200 % (where the product information's
# pictures must be drawn for the finer pixels, not scaled up); with
# QD_SCREENS_DIR set they are copied there (docs/screens is made that way).
set -uo pipefail
# The pictures' folder, when given, is relative to where the test started.
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse"], "-",
                lambda k: "Verse of day %d, for the dialogs test. -John 3:%d" % (k, k % 30 + 1),
                "A verse for every day of the year.")
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\", lambda k: "Question %d ____ \\word (Gen 1:%d)" % (k, k),
                "A question about the Bible for every day.")
f.write_package("PSALMS.OFF", ["Psalms"], "~", lambda k: "Psalm reading %d ~Ps %d" % (k, k % 150 + 1),
                "The Psalms through the year.")
f.write_settings(("SaveFile", f.short(1)), x=20, y=60, cx=560, cy=420)
PY
cp "$source_dir/samples/BOOKS.DLL" "$source_dir/samples/QUILLDAY.HLP" "$work/"

write_driver <<'DRIVE'
scale=${QT_SCALE_FACTOR:-1}
suffix=$([ "$scale" = 1 ] && echo "" || echo "-200")
start_quillday '2026-03-01 10:00:00'
main=$win
wait_until 30 file_has QUILLDAY.TXT "Verse of day 59" || fail "the first day was not loaded"

# open_dialog TITLE KEY...: types the keys into the main window and waits
# for the dialog's window; prints its id.
open_dialog() {
  local title=$1
  shift
  focus_and_key "$main" "$@"
  wait_until 30 has_window "^$title\$" || fail "$title did not open from $*"
  window_named "^$title\$"
}

# close_dialog TITLE WINDOW KEY...: types the keys into the dialog and waits
# until it is gone.
close_dialog() {
  local title=$1 window=$2
  shift 2
  focus_and_key "$window" "$@"
  wait_until 30 bash -c "! xdotool search --onlyvisible --name '^$title\$' | grep -q ." ||
    fail "$title did not close on $*"
}

# title_bar_close WINDOW: what the Close of a title bar does (there is no
# window manager to draw one): WM_DELETE_WINDOW sent to the window.
title_bar_close() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
event = ClientMessage(type=33, window=int(sys.argv[1]), format=32)
event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
PY
}

shot() { settled_picture "$2" "$WORK/$1$suffix.png"; }

if [ "$scale" != 1 ]; then
  dialog=$(open_dialog "Package Settings" ctrl+k)
  focus_and_key "$dialog" Down Up
  shot package-settings "$dialog"
  close_dialog "Package Settings" "$dialog" Escape
  dialog=$(open_dialog "About Quillday" alt+h p)
  shot product-information "$dialog"
  close_dialog "About Quillday" "$dialog" Return
  exit_quillday
  exit 0
fi

dialog=$(open_dialog "Package Settings" ctrl+k)
# The Enabled list has the focus: Down and Up choose its first package, which
# the line above the lists names by its title (the picture shows it), and
# Enter toggles it.
focus_and_key "$dialog" Down Up
shot package-settings "$dialog"
focus_and_key "$dialog" Return
wait_until 30 test -f QUIZ.OFF || fail "On / Off did not rename QUIZ.QDP"
[ ! -e QUIZ.QDP ] || fail "QUIZ.QDP is still there"
close_dialog "Package Settings" "$dialog" Escape
# Under the Date method the change reloads the day: the quiz is gone.
wait_until 30 bash -c '! grep -q "Daily Bible Quiz" QUILLDAY.TXT' || fail "the day still shows the quiz"
loaded=$(file_stamp QUILLDAY.TXT)
focus_and_key "$main" ctrl+n
wait_until 30 file_changed QUILLDAY.TXT "$loaded" || fail "New did not load the day again"
grep -q "Daily Verse" QUILLDAY.TXT || fail "New lost the verse"
! grep -q "Daily Bible Quiz" QUILLDAY.TXT || fail "New brought the disabled quiz back"

dialog=$(open_dialog "Program Settings" ctrl+g)
shot program-settings "$dialog"
focus_and_key "$dialog" alt+b alt+s
# The confirmation box has the focus; Enter closes it, and the dialog ends.
answer_message_box '^Program Settings$' "$dialog" Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." ||
  fail "Program Settings did not close after Save"
python3 - <<'PY' || fail "Save did not store the settings"
import fixtures as f
keys = f.read_profile("QUILLDAY.INI")["Quillday"]
assert keys["BlankLines"] == f.short(1), keys.get("BlankLines")
assert keys["QuoteMethod"] == f.long(3), keys.get("QuoteMethod")
assert keys["SaveFile"] == f.short(1), keys.get("SaveFile")
PY

dialog=$(open_dialog "Start Date" ctrl+d)
shot start-date "$dialog"
close_dialog "Start Date" "$dialog" Escape

dialog=$(open_dialog "References" ctrl+r)
shot references "$dialog"
# A double click on the list's first item views it at once. The list
# stands 4 units from the left and 4 from the bottom of the dialog's 229 x
# 201 units, 25 units high; it keeps its bottom edge and shows whole items,
# each the font's height and 2 pixels (8 units), inside a frame of 1 pixel.
read -r x y width height < <(geometry "$dialog")
item_y=$(python3 -c "
unit = $height / 201
bottom, given, item, frame = round(4 * unit), round(29 * unit) - round(4 * unit), round(8 * unit), 1
top = bottom + 2 * frame + (given - 2 * frame) // item * item
print($y + $height - (top - frame - item // 2))")
xdotool mousemove $((x + width * 4 / 229 + 12)) "$item_y" click --repeat 2 --delay 80 1
wait_until 30 has_window "^Books of the Bible by section\$" || fail "View did not show BOOKS.DLL"
shot references-books "$dialog"
close_dialog "Books of the Bible by section" "$dialog" Escape

# The calendar is the menu bar's last item, right of Help.
dialog=$(open_dialog "Calendar" alt+h Right Return)
shot calendar "$dialog"
# Enter and Escape do not end it (the month stepped by the Right typed
# after them shows they were handled); the title bar's Close does.
focus_and_key "$dialog" Return Escape Right
changed_picture "$dialog" "$WORK/calendar$suffix.png" "$WORK/calendar-stepped.png"
has_window '^Calendar$' || fail "Enter or Escape ended the calendar"
title_bar_close "$dialog"
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Calendar\$' | grep -q ." || fail "Calendar did not close"

dialog=$(open_dialog "About Packages" alt+h k)
shot package-information "$dialog"
close_dialog "About Packages" "$dialog" Escape

dialog=$(open_dialog "About Quillday" alt+h p)
shot product-information "$dialog"
close_dialog "About Quillday" "$dialog" Return

exit_quillday
DRIVE
run_driver || exit 1
QT_SCALE_FACTOR=2 SCREEN=2048x1536x24 run_driver || exit 1

for picture in package-settings program-settings start-date references references-books calendar \
  package-information product-information package-settings-200 product-information-200; do
  [ "$(colours "$work/$picture.png")" -gt 8 ] || fail "the picture of $picture shows nothing"
done
# At 200 % the product information's 16-colour pictures are shown from
# their drawings at twice the size, pixel for pixel: the middle of the left
# one (control 4, 31, 81, 27 x 20 units of the dialog's 231 x 120) holds only
# the 16 colours, where a 40 x 40 picture scaled up would blend them.
python3 - "$work/product-information-200.png" <<'PY' || fail "the picture at 200 % is scaled up, not drawn at twice the size"
import sys
import pixels as p
shot = p.Picture(sys.argv[1])
ux, uy = shot.width / 231, shot.height / 120
x, y = round((31 + 27 / 2) * ux), shot.height - round((81 + 10) * uy)
colours = shot.colours((x - 30, y - 30, x + 30, y + 30))
print(f"left picture at 200 %: {len(colours)} colours")
sys.exit(0 if len(colours) <= 16 else 1)
PY
if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work"/*.png "$QD_SCREENS_DIR/"
fi
echo "PASS"
