#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The page of readings under desktop palettes: the default one, a dark one
# (KDE's Breeze Dark colours) and a high-contrast one (white on black), the
# latter two given to Qt as a KDE desktop's kdeglobals. Under each, the
# reading text and the titles stand out from the page by at least 7:1, and
# a hidden quiz answer is indistinguishable from the page: the pixels where
# Ctrl+A shows it are, while it is hidden, all the page's colour. In Program
# Settings the circle of an unchecked radio button and the box of an
# unchecked check box stand out from the dialog by at least 3:1. Pictures
# of the main window and of Program Settings are taken under each palette at
# 100 % and 200 %; with QD_SCREENS_DIR set they are copied there (docs/screens
# is made that way).
set -uo pipefail
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
python3 - <<'PY'
import fixtures as f
f.write_package("VERSE.QDP", ["Daily Verse"], "-",
                lambda k: "For God so loved the world, that he gave his only begotten Son, day %d. -John 3:16" % k,
                "A verse for every day of the year.")
f.write_package("QUIZ.QDP", ["Daily Bible Quiz"], "\\",
                lambda k: "Who built the ark, question %d? \\Noah built it (Genesis 6:%d)" % (k, k % 20 + 1),
                "A question about the Bible for every day.")
f.write_settings(("SaveFile", f.short(1)), x=20, y=60, cx=560, cy=420)
PY
cp "$source_dir/samples/QUILLDAY.HLP" "$work/"

kde_palette "$work/dark" 49,54,59 27,30,32 252,252,252 61,174,233
kde_palette "$work/contrast" 0,0,0 0,0,0 255,255,255 255,255,0

write_driver <<'DRIVE'
name=$PALETTE-$([ "${QT_SCALE_FACTOR:-1}" = 1 ] && echo 100 || echo 200)
if [ "$PALETTE" != default ]; then
  export XDG_CONFIG_HOME="$WORK/$PALETTE" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
fi
rm -f QUILLDAY.TXT
start_quillday '2026-03-01 10:00:00'
wait_until 30 file_has QUILLDAY.TXT "Noah built it" || fail "the day was not loaded"
settled_picture "$win" "$WORK/main-$name.png"
focus_and_key "$win" ctrl+a
changed_picture "$win" "$WORK/main-$name.png" "$WORK/answers-$name.png"
focus_and_key "$win" ctrl+g
wait_until 30 has_window '^Program Settings$' || fail "Program Settings did not open"
dialog=$(window_named '^Program Settings$')
settled_picture "$dialog" "$WORK/program-settings-$name.png"
focus_and_key "$dialog" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." || fail "Program Settings stayed"
exit_quillday
DRIVE

for palette in default dark contrast; do
  PALETTE=$palette run_driver || exit 1
  PALETTE=$palette QT_SCALE_FACTOR=2 SCREEN=2048x1536x24 run_driver || exit 1
done

python3 - "$work" <<'PY' || fail "the page is not readable, or a hidden answer shows"
import sys
import pixels as p

work = sys.argv[1]
failures = []
for palette in ("default", "dark", "contrast"):
    for scale in ("100", "200"):
        name = f"{palette}-{scale}"
        hidden = p.Picture(f"{work}/main-{name}.png")
        shown = p.Picture(f"{work}/answers-{name}.png")
        page, box = p.page_box(hidden)
        counts = hidden.colours(box)
        del counts[page]
        ink = counts.most_common(1)[0][0]
        blues = [c for c, n in counts.most_common() if c[2] > 150 and c[0] < 60 and c[1] < 60 and n > 20]
        print(f"{name}: page {page}, text {ink} at {p.contrast(ink, page):.1f}:1, "
              f"titles {blues[0] if blues else None} at {p.contrast(blues[0], page) if blues else 0:.1f}:1")
        if p.contrast(ink, page) < 7:
            failures.append(f"{name}: reading text {ink} on {page} is {p.contrast(ink, page):.1f}:1")
        if not blues or p.contrast(blues[0], page) < 7:
            failures.append(f"{name}: no title colour of 7:1 on {page}")
        settings = p.Picture(f"{work}/program-settings-{name}.png")
        background = settings.pixel(0, settings.height - 1)
        ux, uy = settings.width / 138, settings.height / 130
        # Incremental (13, 92) and Justify Text (9, 37), 10 units high: their
        # first 6 units across hold the indicator alone.
        for control, (x, y) in (("Incremental", (13, 92)), ("Justify Text", (9, 37))):
            indicator = (round(x * ux), settings.height - round((y + 10) * uy), round((x + 6) * ux),
                         settings.height - round(y * uy) - 1)
            best = max(p.contrast(c, background) for c in settings.colours(indicator))
            if best < 3:
                failures.append(f"{name}: the indicator of {control} stands out by only {best:.1f}:1")
        answer = p.difference_box(hidden, shown, box)
        if not answer:
            failures.append(f"{name}: Ctrl+A showed no answer")
            continue
        seen = hidden.colours(answer)
        if set(seen) != {page}:
            failures.append(f"{name}: the hidden answer's place {answer} shows {len(seen)} colours, not only the page")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY

if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work"/main-*.png "$work"/program-settings-*.png "$QD_SCREENS_DIR/"
fi
echo "PASS"
