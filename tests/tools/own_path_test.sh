#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What the end-to-end tests' shared helpers give a test: with a copy of
# every program of the project "installed" in a system folder, PATH still
# reaches only the build tree's programs, the system folder a test uses for
# "no Tomus anywhere" holds none of them but still the system's tools, and
# the outer test reaches no display and no session bus of the machine.
# Arguments: the build directory, the source directory.
set -uo pipefail
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
for name in quillday qdp qdp-sword tomus tomus-full resmod; do
  printf '#!/bin/sh\necho installed %s\n' "$name" >"$installed/$name"
  chmod +x "$installed/$name"
done
export QD_SYSTEM_FOLDERS="$installed:/usr/bin:/bin" DISPLAY=:0 DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere
source "$(dirname "$0")/../e2e/lib/common.sh" "$1" "$2"

for name in quillday qdp tomus resmod; do
  found=$(command -v "$name") || fail "no $name on PATH"
  [ "$(realpath "$found")" = "$(realpath "$build_dir/$(
    case $name in quillday) echo src ;; qdp) echo tools/qdp ;; tomus) echo tools/tomus ;; resmod) echo tools/resmod ;; esac
  )/$name")" ] || fail "$name on PATH is $(realpath "$found")"
done
for name in qdp-sword tomus-full; do
  found=$(command -v "$name") && fail "$name is on PATH: $found"
done
for name in quillday qdp qdp-sword tomus tomus-full resmod; do
  found=$(PATH=$QD_SYSTEM_PATH command -v "$name") && fail "the system folder holds $name: $found"
done
for tool in sh python3 xdotool Xvfb dbus-run-session; do
  PATH=$QD_SYSTEM_PATH command -v "$tool" >/dev/null || fail "the system folder lacks $tool"
done
[ -z "${DISPLAY:-}" ] || fail "the outer test reaches the display $DISPLAY"
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "the outer test reaches the bus $DBUS_SESSION_BUS_ADDRESS"
echo "own_path_test: passed"
