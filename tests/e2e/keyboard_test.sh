#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Dialogs from the keyboard alone. In Program Settings the control with the
# focus shows it: as Tab moves the focus on from a bitmap button, a radio
# button and a check box, the picture of each changes (and of the control
# that gets the focus). Space toggles a check box, an arrow moves the check
# within the radio group, a mnemonic presses Save, Enter closes the
# confirmation; the profile then holds what was chosen. The calendar, which
# takes every key itself, closes with Alt+F4, its system menu's Close.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse"], "-", lambda k: "Verse of day %d. -John 3:16" % k, "A verse.")
f.write_settings(x=20, y=60, cx=560, cy=420)
PY
cp "$source_dir/samples/QUILLDAY.HLP" "$work/"

write_driver <<'DRIVE'
start_quillday '2026-03-01 10:00:00'
focus_and_key "$win" ctrl+g
wait_until 30 has_window '^Program Settings$' || fail "Program Settings did not open"
dialog=$(window_named '^Program Settings$')
# shot NAME: the dialog's picture once the keys typed have changed it.
shot() {
  changed_picture "$dialog" "$WORK/last.png" "$WORK/$1.png"
  cp "$WORK/$1.png" "$WORK/last.png"
}
settled_picture "$dialog" "$WORK/last.png"

# The focus starts on OK, the first tab stop; then Cancel, Save, Help, the
# three radio buttons and the check boxes follow in the template's order.
focus_and_key "$dialog" Tab Tab
shot on-save
focus_and_key "$dialog" Tab
shot on-help
focus_and_key "$dialog" Tab
shot on-date
focus_and_key "$dialog" Tab
shot on-incremental
focus_and_key "$dialog" Tab Tab
shot on-save-to-file
focus_and_key "$dialog" Tab
shot on-justify

# Space checks Justify Text; Alt+D goes to Date and Down moves the check to
# Incremental; Alt+S saves, and Enter closes the confirmation.
focus_and_key "$dialog" space alt+d Down alt+s
answer_message_box '^Program Settings$' "$dialog" Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." ||
  fail "Program Settings did not close after Save"
python3 - <<'PY' || fail "the keys did not choose what was saved"
import fixtures as f
keys = f.read_profile("QUILLDAY.INI")["Quillday"]
assert keys["JustifyText"] == f.short(1), keys.get("JustifyText")
assert keys["QuoteMethod"] == f.long(2), keys.get("QuoteMethod")
PY

# The calendar is the menu bar's last item, right of Help.
focus_and_key "$win" alt+h Right Return
wait_until 30 has_window '^Calendar$' || fail "Calendar did not open"
focus_and_key "$(window_named '^Calendar$')" Escape alt+F4
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Calendar\$' | grep -q ." || fail "Alt+F4 did not close the calendar"
exit_quillday
DRIVE
run_driver || exit 1

python3 - "$work" <<'PY' || fail "a control with the focus does not show it"
import sys
import pixels as p

work = sys.argv[1]
# Controls of Program Settings in dialog units (x, y from the bottom, cx, cy)
# of its 138 x 130.
controls = {"Save": (91, 38, 43, 20), "Help": (91, 3, 43, 20), "Date": (13, 102, 50, 10),
            "Incremental": (13, 92, 62, 10), "Save to File": (9, 47, 63, 10), "Justify Text": (9, 37, 64, 10)}


def box(picture, control):
    x, y, cx, cy = controls[control]
    ux, uy = picture.width / 138, picture.height / 130
    return (round(x * ux), picture.height - round((y + cy) * uy), round((x + cx) * ux) - 1,
            picture.height - round(y * uy) - 1)


failures = []
for before, after, leaving, entering in (("on-save", "on-help", "Save", "Help"),
                                         ("on-date", "on-incremental", "Date", "Incremental"),
                                         ("on-save-to-file", "on-justify", "Save to File", "Justify Text")):
    a, b = p.Picture(f"{work}/{before}.png"), p.Picture(f"{work}/{after}.png")
    for control in (leaving, entering):
        if not p.difference_box(a, b, box(a, control)):
            failures.append(f"{control} looks the same with and without the focus")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY
echo "PASS"
