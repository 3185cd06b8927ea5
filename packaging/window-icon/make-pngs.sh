#!/usr/bin/env bash
# Renders the menu entry's SVG icon as the PNG files the window shows as its icon. The window uses
# PNG because Qt reads it without an image plugin, while an SVG icon would need libqt6svg6.
# Run after changing packaging/vantorix-login.svg (needs rsvg-convert, package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128; do
    rsvg-convert -w "$size" -h "$size" ../vantorix-login.svg -o "$size.png"
done
