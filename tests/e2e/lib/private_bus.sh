# SPDX-License-Identifier: GPL-2.0-or-later
# Shared start of the tests between processes. Source it first thing, with
# the build dir and source dir as $1 and $2:
#
#   source "$(dirname "$0")/lib/private_bus.sh" "$@"
#
# The test then runs again inside a session bus of its own
# (dbus-run-session), on Qt's offscreen platform, and has $build, $source,
# $lib (this folder), $python (the system Python, which has python3-dbus),
# $driver (one link command of the program), a scratch folder $work that is
# removed at exit together with every peer `start` began, and `fail`,
# which counts failures in $failures.
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
if [ "${LINKS_PRIVATE_BUS:-}" != 1 ]; then
  exec dbus-run-session -- env LINKS_PRIVATE_BUS=1 "$0" "$@"
fi
export QT_QPA_PLATFORM=offscreen
python=/usr/bin/python3
lib=$source/tests/e2e/lib
driver=$build/tests/links_driver
work=$(mktemp -d)
started=()
source "$lib/wait.sh"
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# start NAME COMMAND...: runs a peer in the background with its output in
# $work/NAME.out and waits until it says it is ready.
start() {
  local name=$1; shift
  "$@" > "$work/$name.out" 2>"$work/$name.err" &
  started+=($!)
  wait_until 30 file_has "$work/$name.out" "ready" && return 0
  echo "FAIL: $name did not start"; cat "$work/$name.err"; exit 1
}
