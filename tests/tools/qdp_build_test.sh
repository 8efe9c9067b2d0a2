#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs qdp_build_test.py. Arguments: the build directory, the source directory.
set -euo pipefail
export QDP_BUILD=$1 QDP_SOURCE=$2 PYTHONDONTWRITEBYTECODE=1
exec python3 "$(dirname "$0")/qdp_build_test.py"
