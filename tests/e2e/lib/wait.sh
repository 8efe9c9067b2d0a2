# SPDX-License-Identifier: GPL-2.0-or-later
# Waiting on conditions, shared by the end-to-end tests (common.sh) and the
# tests between processes (private_bus.sh): a test waits until what it
# expects holds, with a generous limit, and goes on at once when it does.

# wait_until SECONDS COMMAND...: runs the command every 0.1 s until it
# succeeds, at most SECONDS of wall-clock time (a slow command does not
# stretch the limit); returns as soon as it succeeds.
wait_until() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

file_has() { grep -q -F -- "$2" "$1" 2>/dev/null; }

# file_stamp FILE: the file's inode, modification time and size, which a
# rewrite changes (a replacement by rename changes the inode).
file_stamp() { stat -c '%i %y %s' "$1" 2>/dev/null; }
# file_changed FILE STAMP: the file is no longer as file_stamp found it.
file_changed() { [ "$(file_stamp "$1")" != "$2" ]; }

# stays SECONDS COMMAND...: the command keeps succeeding for SECONDS
# (checked every 0.1 s). Only for what must NOT happen within a time: a
# change that never comes has no moment to wait for.
stays() {
  local deadline
  deadline=$((${EPOCHREALTIME/./} + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1e6 }')))
  shift
  while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
    "$@" >/dev/null 2>&1 || return 1
    sleep 0.1
  done
  "$@" >/dev/null 2>&1
}

# on_bus NAME: the name has an owner on the session bus.
on_bus() { busctl --user list 2>/dev/null | grep -q "^$1 "; }
