#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Stepping through thousands of days on an X server leaves the heap where it
# was: the program's test of it (app_tests, StepMemoryTest) run on the xcb
# platform, where Qt sets every new day's title through Xlib.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh" "$1" "$2"

write_driver <<'DRIVE'
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$BUILD/tests/app_tests" --gtest_filter='StepMemoryTest.*' >"$WORK/steps.log" 2>&1 ||
  fail "$(grep -v '^\[ ' "$WORK/steps.log" | tail -n 20)"
grep -q '^\[  PASSED  \] 1 test' "$WORK/steps.log" || fail "the test did not run: $(tail -n 5 "$WORK/steps.log")"
DRIVE
run_driver || exit 1
echo "PASS"
