# SPDX-License-Identifier: GPL-2.0-or-later
# The tally of a tools test written in bash, sourced by it: `pass` counts a
# check that held, `fail MESSAGE` one that did not and says why, and
# `tally NAME` prints the counts as the test's last line and returns its
# status (0 when nothing failed).
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
tally() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
