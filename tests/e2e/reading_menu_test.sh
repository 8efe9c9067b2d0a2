#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The menu of a reading on the page, in the real program on a private
# session bus with a screen reader's view (AT-SPI): button 2 on the first
# reading opens its menu, whose Copy this reading puts that reading alone on
# the clipboard; Ctrl+Down moves to the next packages' titles, and there the
# menu key opens the menu of the reading reached, whose Show in Tomus sends
# the whole reading as one list to a Tomus stand-in, and Shift+F10 the menu
# whose Mark this plan's day read marks that one plan in QUILLDAY.INI. The
# menus' items are read through AT-SPI. With QD_SCREENS_DIR set the picture
# of the menu is copied there (docs/screens is made that way).
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
words = " ".join("word%d" % i for i in range(50))
f.write_package("PLAN.QDP", ["Through the Bible in a Year"], "~",
                lambda k: "Morning: Genesis 1-2 / Evening: Matthew 1 [Genesis 1-2] In the beginning %s ~(day %d of 365)"
                % (words, k + 1))
f.write_package("NT.QDP", ["Through the Bible: New Testament"], "~",
                lambda k: "Mark 1, Psalms 1 [Mark 1] The beginning of the gospel %s ~(day %d of 365)" % (words, k + 1))
f.write_package("VERSE.QDP", ["King James Version"], "-",
                lambda k: "For God so loved the world %s -John 3:16" % words)
f.write_settings(x=20, y=60, cx=560, cy=420)
PY

write_driver <<'DRIVE'
start_accessibility
/usr/bin/python3 "$SOURCE/tests/e2e/lib/links_peer.py" --record "$WORK/peer.txt" --ack > "$WORK/peer.out" 2>&1 &
peer=$!
trap 'kill $peer $launcher 2>/dev/null; cleanup' EXIT
wait_until 20 file_has "$WORK/peer.out" ready || fail "the Tomus stand-in did not start"

seen() { /usr/bin/python3 "$fixtures/atspi_dump.py" quillday "$@"; }
page() { seen Quillday | awk -F'\t' '$1 == "document frame" { print $4 }'; }
page_has() { page | grep -F -- "$1" >/dev/null; }
# listen_for_menu: a screen reader's listener waits for the next menu whose
# item takes the focus and writes its items to menu.txt.
listen_for_menu() {
  rm -f menu.txt
  /usr/bin/python3 "$fixtures/atspi_menu.py" quillday 60 > menu.txt 2>&1 &
  listener=$!
  wait_until 30 file_has menu.txt listening || fail "the menu listener did not start"
}
# menu_has ITEM...: the menu heard holds these items.
menu_has() {
  for item in "$@"; do grep -q -P "^menu item\t\Q$item\E(\t|\$)" menu.txt || return 1; done
}
menu_lacks() { ! grep -q -P "^menu item\t\Q$1\E(\t|\$)" menu.txt; }
# menu_opened BEFORE: waits until the screen no longer looks as in BEFORE
# (the menu is drawn), then Down selects an item, which the listener hears.
menu_opened() {
  wait_until 30 picture_differs root "$1" now.png || fail "no menu appeared"
  xdotool key Down
}
# heard_menu ITEM...: waits until the menu heard holds these items.
heard_menu() { wait_until 30 bash -c "$(declare -f menu_has); menu_has $(printf '%q ' "$@")"; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# stored_days FILE: the plan days of FILE marked read in QUILLDAY.INI.
stored_days() {
  python3 -c 'import sys, fixtures as f
bits = f.read_profile("QUILLDAY.INI")["Quillday"].get(sys.argv[1] + "_read", b"")
print(*[d for d in range(len(bits) * 8) if bits[d // 8] >> (d % 8) & 1])' "$1"
}

start_quillday '2026-03-01 10:00:00'
wait_until 30 page_has "King James Version" || fail "the page tells no readings: $(page)"
# The titles in the order of the page (the order of the directory search).
mapfile -t order < <(page | python3 -c 'import sys
text = sys.stdin.read()
titles = ["Through the Bible in a Year", "Through the Bible: New Testament", "King James Version"]
print(*sorted(titles, key=text.find), sep="\n")')
index_of() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i"; done; }
# down_to TITLE: the keys that bring that package's title to the top from a new day.
down_to() { local i; for ((i = 0; i < $(index_of "$1"); i++)); do printf 'ctrl+Down '; done; }

# Copy verses first: the day's readings, each ending in a blank line.
focus_and_key "$win" ctrl+c
wait_until 30 bash -c 'xclip -o -selection clipboard > day.txt && grep -q "King James" day.txt' || fail "Copy verses"

# 1. Button 2 on the first reading.
read -r x y _ _ < <(geometry "$win")
listen_for_menu
xdotool mousemove $((x + 120)) $((y + 90))
settled_picture "$win" settled.png
import -window root before.png
xdotool click 3
menu_opened before.png
common=("Show in Tomus" "Copy this reading" "Go to" "Next package" "Previous package")
heard_menu "${common[@]}" || fail "button 2 opened no reading menu: $(cat menu.txt)"
case "${order[0]}" in
  Through*) menu_has "Mark this plan's day read" || fail "the plan's menu has no mark" ;;
  *) menu_lacks "Mark this plan's day read" || fail "the verse's menu offers a plan's mark" ;;
esac
import -window root "$WORK/screen.png" || fail "no screenshot"
geometry "$win" > "$WORK/window.txt"
xdotool key c
python3 - "${order[0]}" <<'PY' > expected
import sys
day = open("day.txt", encoding="utf-8").read()
block = next(b for b in day.split("\n\n") if b.startswith(sys.argv[1] + "\n"))
sys.stdout.write(block + "\n\n")
PY
wait_until 30 bash -c 'xclip -o -selection clipboard > clip.txt && cmp -s clip.txt expected' ||
  fail "Copy this reading copied: $(head -c 300 clip.txt)"

# 2. The menu key on the reading Ctrl+Down reached: Show in Tomus.
listen_for_menu
focus_and_key "$win" ctrl+n $(down_to "Through the Bible in a Year")
settled_picture "$win" settled.png
import -window root before.png
xdotool key Menu
menu_opened before.png
heard_menu "${common[@]}" "Mark this plan's day read" || fail "the menu key opened no plan menu: $(cat menu.txt)"
xdotool key t
execute=$(printf '[GoTo("Genesis 1-2; Matthew 1")]\0' | od -An -tx1 | tr -d ' \n')
wait_until 30 file_has "$WORK/peer.txt" "item=Verses cbData=33 offabData=19 data=$execute" ||
  fail "the stand-in received: $(cat "$WORK/peer.txt")"
wait_until 30 file_has "$WORK/peer.txt" "msg=0xa8" || fail "the conversation was not ended"

# 3. Shift+F10 on the other plan: its day alone is marked read.
listen_for_menu
focus_and_key "$win" ctrl+n $(down_to "Through the Bible: New Testament")
settled_picture "$win" settled.png
import -window root before.png
xdotool key shift+F10
menu_opened before.png
heard_menu "${common[@]}" "Mark this plan's day read" || fail "Shift+F10 opened no plan menu: $(cat menu.txt)"
xdotool key m
wait_until 30 bash -c "$(declare -f stored_days); [ -n \"\$(stored_days NT.QDP)\" ]" || fail "the plan's day was not marked"
[ "$(stored_days NT.QDP | wc -w)" -eq 1 ] || fail "NT.QDP marks: $(stored_days NT.QDP)"
[ -z "$(stored_days PLAN.QDP)" ] || fail "the other plan was marked too: $(stored_days PLAN.QDP)"
wait_until 30 page_has $'Through the Bible: New Testament \u25a0 read' || fail "the title line tells no mark: $(page)"
page_has $'Through the Bible in a Year \u25a0 read' && fail "the other plan's title tells a mark"

kill -0 "$app_pid" || fail "Quillday ended"
exit_quillday
DRIVE
run_driver dbus-run-session -- || exit 1

# The menu over the page, cut to the window with its frame.
read -r x y w h < "$work/window.txt"
convert "$work/screen.png" -crop "$((w + 16))x$((h + 40))+$((x > 8 ? x - 8 : 0))+$((y > 32 ? y - 32 : 0))" +repage \
  "$work/reading-menu.png" || fail "no picture of the menu"
if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work/reading-menu.png" "$QD_SCREENS_DIR/"
fi
echo "PASS"
