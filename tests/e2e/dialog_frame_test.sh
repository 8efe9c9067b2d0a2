#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Dialogs ask the desktop for only what their templates name: a title bar,
# a system menu (Close) and a dialog border; no minimize or maximize button
# and no resizing (the Motif hints and the size hints the window manager
# reads). Under a window manager (QD_WM) it allows neither maximizing nor
# resizing them, and the dialog stands where it was placed, on the screen,
# with its decorations.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

cd "$work"
verse_folder 20 60 560 420

write_driver <<'DRIVE'
# check_dialog TITLE: the hints of the open dialog of that title.
check_dialog() {
  local title=$1 dialog hints functions decorations
  wait_until 30 has_window "^$title\$" || fail "$title did not open"
  dialog=$(window_named "^$title\$")
  hints=$(xprop -id "$dialog" _MOTIF_WM_HINTS | sed 's/.*= //')
  functions=$(echo "$hints" | awk -F', ' '{print $2}')
  decorations=$(echo "$hints" | awk -F', ' '{print $3}')
  (((functions & 0x18) == 0)) || fail "$title asks for minimize or maximize functions: $hints"
  (((decorations & 0x60) == 0)) || fail "$title asks for minimize or maximize buttons: $hints"
  (((decorations & 0x08) != 0)) || fail "$title has no title bar: $hints"
  xprop -id "$dialog" WM_NORMAL_HINTS | awk '/minimum size/{min=$NF" "$(NF-2)} /maximum size/{max=$NF" "$(NF-2)}
    END {exit !(min != "" && min == max)}' || fail "$title can be resized: $(xprop -id "$dialog" WM_NORMAL_HINTS)"
  if under_window_manager; then
    ! xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS | grep -q -e MAXIMIZE -e RESIZE ||
      fail "the window manager allows maximizing or resizing $title"
    read -r x y width height < <(outer_geometry "$dialog")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 768 ] ||
      fail "$title with its decorations is not on the screen: $x $y $width $height"
  fi
}

start_quillday '2026-03-01 10:00:00'
focus_and_key "$win" ctrl+g
check_dialog "Program Settings"
focus_and_key "$(window_named '^Program Settings$')" Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Program Settings\$' | grep -q ." || fail "still open"
focus_and_key "$win" alt+h Right Return
check_dialog "Calendar"
true
DRIVE
run_driver || exit 1
echo "PASS"
