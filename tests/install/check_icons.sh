#!/usr/bin/env bash
# The installed icons under HICOLOR: each fixed size has its own size with an
# alpha channel, and each is the scalable icon rendered at that size, within
# what two renderers' antialiasing differs by.
set -euo pipefail
hicolor=$1
svg=$hicolor/scalable/apps/chompalot.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
    png=$hicolor/${size}x$size/apps/chompalot.png
    [[ $(identify -format "%w %h %A" "$png") == "$size $size True" ]] ||
        fail "$png is $(identify -format '%w x %h, alpha %A' "$png"), not $size x $size with alpha"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png"
    # The root mean square difference over the four channels, 0 to 1.
    # (compare's status only says whether the pictures differ at all.)
    difference=$(compare -metric RMSE "$png" "$work/$size.png" null: 2>&1 || true)
    difference=$(sed 's/.*(\(.*\))/\1/' <<<"$difference")
    awk -v d="$difference" 'BEGIN { exit !(d < 0.03) }' ||
        fail "the $size-pixel icon differs from the scalable one by $difference"
    echo "$size: differs from the scalable icon by $difference"
done
