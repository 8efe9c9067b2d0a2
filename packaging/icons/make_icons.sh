#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Renders quillday.svg into the PNG sizes of the hicolor icon theme, beside
# it (quillday-SIZE.png), for desktops that do not draw SVG icons. Needs
# rsvg-convert (Debian package librsvg2-bin); the pictures are stripped of
# time stamps, so the same tools give the same bytes.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" quillday.svg |
    convert - -strip -define png:exclude-chunks=date,time "PNG32:quillday-$size.png"
done
