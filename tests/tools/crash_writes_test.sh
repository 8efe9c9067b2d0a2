#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A short run of scripts/crash-writes: 20 runs of the program's writes
# killed at random moments and 5 runs of the program itself, each followed
# by the check that every profile and QUILLDAY.TXT is old or new and whole;
# then a full file system and a read-only folder where the tmpfs can be
# mounted.
# Usage: crash_writes_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source_dir=$2
exec "$source_dir/scripts/crash-writes" --runs 20 --program-runs 5 --kilobytes 256 --build "$build"
