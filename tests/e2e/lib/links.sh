# SPDX-License-Identifier: GPL-2.0-or-later
# What the tests of the concordance link share: the folder they start the
# program in and the ways they look at Tomus. Sourced after common.sh, by a
# test (plan_folder) and by its driver (the rest).

# plan_folder: fills the current folder with a reading plan whose every day
# reads "Morning: Genesis 1-2 / Evening: Matthew 1", the window placed at
# y 300, and the help library (so the menus' help lines load).
plan_folder() {
  cp "$source_dir/samples/QUILLDAY.HLP" .
  python3 - <<'PY'
import fixtures as f
f.write_package("PLAN.QDP", ["Through the Bible in a Year"], "",
                lambda k: "Morning: Genesis 1-2 / Evening: Matthew 1")
f.write_settings(y=300)
PY
}

# choose LETTER: Options, Concordance Links, then the item with that mnemonic.
choose() { focus_and_key "$win" alt+o l "$1"; }

tomus_title() { xdotool getwindowname "$(window_named '^Tomus')" 2>/dev/null; }
title_is() { [ "$(tomus_title)" = "$1" ]; }
