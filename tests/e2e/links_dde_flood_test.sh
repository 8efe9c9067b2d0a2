#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A peer in a conversation that floods the client with DDE blocks must not
# make it grow: every block is released once its message has been handled,
# whatever the message number. One link command (links_driver, routing DDE
# as the program's client window does) opens a conversation with a peer
# that then posts 6 batches of 1,000 messages WM_DDE_REQUEST..WM_DDE_LAST
# with 60,000 data bytes each (360 MB in all). The client's resident size
# is taken after each batch: the least after batches 4 to 6 may exceed the
# most after batches 1 and 2 by at most 16 MiB (keeping the blocks of 0xAA
# to 0xAF alone would add about 28 MB a batch). Blocks that wait in the
# queue while a batch arrives cost memory for a while, and an allocator may
# hold freed memory before it gives it back (AddressSanitizer's does), so
# single figures vary by tens of megabytes; a leak still shows as growth
# from batch to batch.
# usage: links_dde_flood_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/private_bus.sh" "$@"
# Under AddressSanitizer freed blocks wait in a quarantine before their
# memory is used again; a small one keeps the bound meaningful there too.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

"$python" "$source/tests/e2e/lib/dde_block_flood.py" 6 1000 60000 > "$work/flood.out" 2>"$work/flood.err" &
started+=($!)
wait_until 30 file_has "$work/flood.out" ready || { echo "FAIL: the flooding peer did not start"; cat "$work/flood.err"; exit 1; }

"$build/tests/links_driver" 5210 "Through the Bible" "Morning: Genesis 1-2 / Evening: Matthew 1" "" 120 \
  > "$work/driver.txt" 2>&1 &
driver=$!
started+=($driver)

declare -A rss
for batch in 1 2 3 4 5 6; do
  wait_until 120 grep -qx "batch $batch" "$work/flood.out" || { echo "FAIL: batch $batch never ended"; cat "$work/flood.err"; exit 1; }
  # Measured once the client has handled the whole batch (and the first
  # acknowledgement).
  handled() { [ "$(grep -c '^received 0x' "$work/driver.txt")" -gt $((batch * 1000)) ]; }
  wait_until 120 handled || true  # a short count shows in the check of received messages
  rss[$batch]=$(rss_kib "$driver")
done
kill "$driver"
received=$(grep -c "^received 0x" "$work/driver.txt" || true)
least=${rss[4]}
for batch in 5 6; do [ "${rss[$batch]}" -lt "$least" ] && least=${rss[$batch]}; done
most=${rss[1]}
[ "${rss[2]}" -gt "$most" ] && most=${rss[2]}
echo "client resident size (KiB) after each 1,000 blocks: ${rss[1]} ${rss[2]} ${rss[3]} ${rss[4]} ${rss[5]} ${rss[6]}" \
  "($received DDE messages received)"
failures=0
[ "$received" -gt 6000 ] || { echo "FAIL: only $received messages reached the client"; failures=1; }
[ $((least - most)) -le 16384 ] || { echo "FAIL: the client grew by $((least - most)) KiB"; failures=1; }
[ "$failures" -eq 0 ] && echo "links_dde_flood: all passed"
exit "$failures"
