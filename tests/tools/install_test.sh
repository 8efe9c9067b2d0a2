#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What `make install` and the Debian package hold: the licence is stated
# where AppStream and Debian look for it; the menu entries, the
# AppStream metainfo and the manual pages pass Debian's checkers; an
# install into a staging folder holds exactly the expected files and no
# path into the build tree; and the installed program, started by its menu
# entry's command line with an empty HOME, fills the reading folder, opens
# its window on it with no message box, and leaves the folder alone on the
# next start. With QD_SCREENS_DIR set the window's picture is kept there
# as main-window.png. Arguments: the build directory, the source directory.
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/common.sh" "$1" "$2"
[ -z "${QD_SCREENS_DIR:-}" ] || QD_SCREENS_DIR=$(realpath -m "$QD_SCREENS_DIR")
app_id=io.github.quillday.Quillday

# ---- Debian's checkers ------------------------------------------------------
for entry in "$source_dir"/packaging/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $(basename "$entry")"
done
appstreamcli validate --no-net "$build_dir/packaging/$app_id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.txt")"
# The licence, GPL-2.0-or-later, where AppStream and Debian look for it: the
# metainfo's project_license, and a machine-readable Debian copyright file
# (checked in full by lintian on the package) whose every stanza's licence
# is stated; LICENSE is the licence's text as Debian ships it.
grep -q '^  <project_license>GPL-2.0-or-later</project_license>$' "$build_dir/packaging/$app_id.metainfo.xml" ||
  fail "the metainfo does not name the licence GPL-2.0-or-later"
copyright="$source_dir/packaging/debian/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the Debian copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$copyright" && grep -q '^License: GPL-2+$' "$copyright" &&
  grep -q '/usr/share/common-licenses/GPL-2' "$copyright" || fail "the Debian copyright file does not state GPL-2+"
# Every licence a Files stanza names has a stanza of its own with its text.
missing=$(awk -v RS= '
  match($0, /(^|\n)License: [^\n]*/) {
    name = substr($0, RSTART, RLENGTH)
    sub(/^\n?License: /, "", name)
    if ($0 ~ /(^|\n)Files:/) used[name] = 1; else stated[name] = 1
  }
  END { for (name in used) if (!(name in stated)) print name }' "$copyright")
[ -z "$missing" ] || fail "the Debian copyright file names licences without their text: $missing"
[ ! -e /usr/share/common-licenses/GPL-2 ] || cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-2 ||
  fail "LICENSE is not the text of the GPL version 2"
pages=("$source_dir"/docs/man/*.1 "$source_dir/tools/tomus/tomus.1")
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings $(basename "$page"): $warnings"
done

# ---- An install into a staging folder ---------------------------------------
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr --strip >/dev/null || fail "cmake --install"
expected=(
  usr/bin/qdp
  usr/bin/quillday
  usr/bin/resmod
  usr/bin/tomus
  usr/libexec/quillday/qdp-sword
  usr/libexec/tomus/tomus-full
  usr/share/applications/$app_id.desktop
  usr/share/applications/io.github.quillday.Tomus.desktop
  usr/share/doc/quillday/changelog.gz
  usr/share/doc/quillday/copyright
  usr/share/doc/quillday/examples/DAYVERSE.txt
  usr/share/doc/quillday/examples/PROVERBS.txt
  usr/share/doc/quillday/examples/PSALMS.txt
  usr/share/doc/quillday/examples/QUIZ.txt
  usr/share/doc/quillday/examples/YEARPLAN.txt
  usr/share/doc/quillday/package-format.md
  usr/share/doc/quillday/package-source.md
  usr/share/doc/quillday/qdp.md
  usr/share/icons/hicolor/128x128/apps/$app_id.png
  usr/share/icons/hicolor/16x16/apps/$app_id.png
  usr/share/icons/hicolor/22x22/apps/$app_id.png
  usr/share/icons/hicolor/24x24/apps/$app_id.png
  usr/share/icons/hicolor/256x256/apps/$app_id.png
  usr/share/icons/hicolor/32x32/apps/$app_id.png
  usr/share/icons/hicolor/48x48/apps/$app_id.png
  usr/share/icons/hicolor/64x64/apps/$app_id.png
  usr/share/icons/hicolor/scalable/apps/$app_id.svg
  usr/share/lintian/overrides/quillday
  usr/share/man/man1/qdp.1.gz
  usr/share/man/man1/quillday.1.gz
  usr/share/man/man1/resmod.1.gz
  usr/share/man/man1/tomus.1.gz
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/quillday/QUILLDAY.HLP
  usr/share/quillday/plans/nt.qdp
  usr/share/quillday/plans/psalms-proverbs.qdp
  usr/share/quillday/plans/year-two.qdp
  usr/share/quillday/plans/year.qdp
  usr/share/quillday/samples/BOOKS.DLL
  usr/share/quillday/samples/DAYVERSE.QDP
  usr/share/quillday/samples/PROVERBS.QDP
  usr/share/quillday/samples/PSALMS.OFF
  usr/share/quillday/samples/QUILLDAY.INI
  usr/share/quillday/samples/QUIZ.QDP
  usr/share/quillday/samples/YEARPLAN.DLL
  usr/share/quillday/samples/YEARPLAN.QDP
)
printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
(cd "$stage" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed.txt"
diff -u "$work/expected.txt" "$work/installed.txt" >"$work/files.diff" || fail "installed files: $(cat "$work/files.diff")"
for program in "$stage"/usr/bin/* "$stage"/usr/libexec/tomus/* "$stage"/usr/libexec/quillday/*; do
  for tree in "$build_dir" "$source_dir"; do
    ! strings "$program" | grep -q -F "$tree" || fail "$(basename "$program") holds the path $tree"
  done
done
# The installed qdp finds its SWORD part in the library folder for programs.
"$stage/usr/bin/qdp" modules >"$work/out" 2>"$work/err" && grep -q '^engKJV2006eb KJV ' "$work/out" ||
  fail "installed qdp modules: $(cat "$work/out" "$work/err")"
"$stage/usr/bin/qdp" make psalms-proverbs -o "$work/pp.qdp" 2>"$work/err" &&
  cmp -s "$work/pp.qdp" "$stage/usr/share/quillday/plans/psalms-proverbs.qdp" ||
  fail "installed qdp make psalms-proverbs differs from the shipped one: $(cat "$work/err")"
for page in "$stage"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "$(basename "$page") is no gzip file"
done

# ---- The package tool points at the installed documents ------------------------
docs="$stage/usr/share/doc/quillday"
for command in "" build; do
  help=$("$stage/usr/bin/qdp" $command --help)
  grep -q -F "For package writers, in $docs:" <<<"$help" && grep -q -F "$docs/examples/" <<<"$help" ||
    fail "qdp $command --help names no installed document folder: $help"
  ! grep -q "source tree" <<<"$help" || fail "qdp $command --help points into the source tree: $help"
done
grep -q "^## Days" "$docs/package-source.md" || fail "package-source.md is not the source format"

# ---- The installed program without a display ----------------------------------
installed="$stage/usr/bin/quillday"
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM)
"${no_display[@]}" "$installed" --help >"$work/out" 2>"$work/err"
[ $? -eq 0 ] && head -n 1 "$work/out" | grep -q '^Usage: quillday' && [ ! -s "$work/err" ] || fail "--help: $(cat "$work/out" "$work/err")"
"${no_display[@]}" "$installed" --version >"$work/out" 2>"$work/err"
[ $? -eq 0 ] && [ "$(cat "$work/out")" = "Quillday 2.0" ] || fail "--version: $(cat "$work/out" "$work/err")"
"${no_display[@]}" "$installed" --no-such-option >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] && [ ! -s "$work/out" ] && grep -q "^quillday: unknown option '--no-such-option'" "$work/err" &&
  grep -q '^Usage: quillday' "$work/err" || fail "an unknown option: status $status, $(cat "$work/err")"
"${no_display[@]}" HOME="$work/nohome" "$installed" --reading-folder >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^quillday: no display' "$work/err" ||
  fail "without a display: status $status, $(cat "$work/err")"
[ ! -e "$work/nohome" ] || fail "a start without a display made the reading folder"

# ---- The first start from the menu entry -----------------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$stage/usr/share/applications/$app_id.desktop")
[ "$exec_line" = "quillday --reading-folder" ] || fail "the menu entry runs '$exec_line'"
mkdir "$work/home"
write_driver <<'DRIVE'
export HOME="$WORK/home" PATH="$WORK/stage/usr/bin:$PATH"
unset XDG_DATA_HOME
folder="$HOME/.local/share/quillday"
cd /
# start_menu_entry: runs the menu entry's command line as a launcher does,
# from the home folder, and waits for the main window.
start_menu_entry() {
  (cd "$HOME" && exec $EXEC_LINE 2>>"$WORK/program.err") &
  app_pid=$!
  wait_until 20 has_window '^Quillday$' || fail "no Quillday window; $(cat "$WORK/program.err")"
  win=$(window_named '^Quillday$')
}
shown_titles() { for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w"; done; }
main_window_alone() { [ "$(shown_titles)" = "Quillday" ]; }
# only_the_main_window: fails when any other window (a message box) shows
# within a second of the main window.
only_the_main_window() {
  stays 1 main_window_alone || fail "windows shown: $(shown_titles)"
}
stop_program() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
}

start_menu_entry
only_the_main_window
import -window "$win" "$WORK/main-window.png"
names=$(cd "$folder" && ls | tr '\n' ' ')
[ "$names" = "BOOKS.DLL DAYVERSE.QDP PROVERBS.QDP PSALMS.OFF QUILLDAY.INI QUIZ.QDP YEARPLAN.DLL YEARPLAN.QDP " ] ||
  fail "the reading folder holds: $names"
cmp -s "$folder/QUILLDAY.INI" "$SOURCE/samples/QUILLDAY.INI" || fail "QUILLDAY.INI is not the sample's"
[ ! -e "$HOME/QUILLDAY.INI" ] || fail "a QUILLDAY.INI was left in the home folder"
stop_program

# The next start leaves the user's folder as it is.
rm "$folder/QUIZ.QDP"
mv "$folder/PROVERBS.QDP" "$folder/PROVERBS.OFF"
start_menu_entry
only_the_main_window
stop_program
names=$(cd "$folder" && ls | tr '\n' ' ')
[ "$names" = "BOOKS.DLL DAYVERSE.QDP PROVERBS.OFF PSALMS.OFF QUILLDAY.INI YEARPLAN.DLL YEARPLAN.QDP " ] ||
  fail "the second start changed the folder: $names"
DRIVE
EXEC_LINE="$exec_line" run_driver || exit 1

[ "$(colours "$work/main-window.png")" -gt 8 ] || fail "the picture of the main window shows nothing"
# The seeded folder shows the reading plan: the quote method is Date.
plan=$("$qdp" today --dir "$work/home/.local/share/quillday" --date 2025-03-01 | tail -n 1)
[[ "$plan" == *"(day 60 of 365)" ]] || fail "the reading folder does not show the plan: $plan"
if [ -n "${QD_SCREENS_DIR:-}" ]; then
  mkdir -p "$QD_SCREENS_DIR"
  cp "$work/main-window.png" "$QD_SCREENS_DIR/"
fi
echo "PASS"
