#!/usr/bin/env bash
# Renders the committed PNG icons from dist/icons/*.svg (needs rsvg-convert: librsvg2-bin).
# Run it after changing an SVG and commit the PNGs; the build only copies them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for svg in "$top"/dist/icons/*.svg; do
  name=$(basename "$svg" .svg)
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$top/dist/icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" -o "$top/dist/icons/${size}x${size}/$name.png" "$svg"
  done
done
