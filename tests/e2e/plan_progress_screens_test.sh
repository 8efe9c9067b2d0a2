#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Plan Progress dialog under the default and a dark palette (KDE's
# Breeze Dark colours), at 100 % and 200 %: the figures stand out from the
# dialog by at least 4.5:1, and the grid of days shows the read days in
# dark green, the unread ones in pale grey and the shown day ringed in
# black, on its own white sheet whatever the palette. With QD_SCREENS_DIR
# set the pictures are copied there (docs/screens is made that way).
set -uo pipefail
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
cp "$source_dir/samples/QUILLDAY.HLP" .
python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible"], "~", lambda k: "Plan reading %d ~Gen %d" % (k, k + 1))
bits = bytearray(46)
for day in list(range(0, 40)) + list(range(45, 59)):
    bits[day // 8] |= 1 << (day % 8)
f.write_settings(("PLAN.QDP_read", bytes(bits)), x=20, y=60, cx=560, cy=420)
PY
kde_palette "$work/dark" 49,54,59 27,30,32 252,252,252 61,174,233

write_driver <<'DRIVE'
name=$PALETTE-$([ "${QT_SCALE_FACTOR:-1}" = 1 ] && echo 100 || echo 200)
if [ "$PALETTE" != default ]; then
  export XDG_CONFIG_HOME="$WORK/$PALETTE" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
fi
start_quillday '2026-03-01 10:00:00'
focus_and_key "$win" alt+s p
wait_until 30 has_window '^Plan Progress$' || fail "Plan Progress did not open"
dialog=$(window_named '^Plan Progress$')
# The picture is taken again until it shows the figures and the grid drawn.
shot="$WORK/plan-progress-$name.png"
drawn() {
  import -window "$dialog" "$shot" && python3 -c 'import sys, pixels as p
shot = p.Picture(sys.argv[1])
sys.exit(0 if shot.colours((0, 0, shot.width - 1, shot.height - 1))[(0, 128, 0)] > 0 else 1)' "$shot"
}
wait_until 30 drawn || fail "no picture of Plan Progress with its grid drawn"
settled_picture "$dialog" "$shot"
focus_and_key "$dialog" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Plan Progress\$' | grep -q ." || fail "Plan Progress stayed"
exit_quillday
DRIVE

for palette in default dark; do
  PALETTE=$palette run_driver || exit 1
  PALETTE=$palette QT_SCALE_FACTOR=2 SCREEN=2048x1536x24 run_driver || exit 1
done

python3 - "$work" <<'PY' || fail "Plan Progress is not readable"
import sys
import pixels as p

work = sys.argv[1]
failures = []
READ, UNREAD, RING, SHEET = (0, 128, 0), (204, 204, 204), (0, 0, 0), (255, 255, 255)
for palette in ("default", "dark"):
    for scale in ("100", "200"):
        name = f"{palette}-{scale}"
        shot = p.Picture(f"{work}/plan-progress-{name}.png")
        background = shot.pixel(0, shot.height - 1)
        ux, uy = shot.width / 270, shot.height / 178

        def box(x, y, cx, cy):
            return (round(x * ux), shot.height - round((y + cy) * uy), round((x + cx) * ux) - 1,
                    shot.height - round(y * uy) - 1)

        for line, x, y, cx in (("days read", 6, 114, 124), ("run", 140, 114, 124), ("unread", 6, 104, 258)):
            best = max(p.contrast(c, background) for c in shot.colours(box(x, y, cx, 8)))
            if best < 4.5:
                failures.append(f"{name}: the {line} line stands out by only {best:.1f}:1")
        grid = shot.colours(box(6, 50, 258, 50))
        for colour, what in ((READ, "read"), (UNREAD, "unread"), (RING, "shown day"), (SHEET, "sheet")):
            if grid[colour] < 4:
                failures.append(f"{name}: the grid has no {what} colour {colour}")
        # 54 read days, 311 unread: the cells' areas follow.
        if not 0.1 < grid[READ] / max(1, grid[UNREAD]) < 0.3:
            failures.append(f"{name}: read {grid[READ]} and unread {grid[UNREAD]} pixels do not match 54 and 311 days")
        print(f"{name}: background {background}, grid read {grid[READ]} unread {grid[UNREAD]} ring {grid[RING]}")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY

if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work"/plan-progress-*.png "$QD_SCREENS_DIR/"
fi
echo "PASS"
