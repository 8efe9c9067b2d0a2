#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs tomus_search_test.py. Arguments: the build directory, the source directory.
set -euo pipefail
export TOMUS_BUILD=$1 PYTHONDONTWRITEBYTECODE=1
exec python3 "$(dirname "$0")/tomus_search_test.py"
