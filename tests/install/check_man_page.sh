#!/usr/bin/env bash
# The man page formats without a warning from groff and names itself
# chompalot(6).
set -euo pipefail
page=$1
warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
[[ -z $warnings ]] || { echo "FAIL: groff warns: $warnings" >&2; exit 1; }
head -n 1 "$page" | grep -q '^\.TH CHOMPALOT 6 ' || { echo "FAIL: the page is not chompalot(6)" >&2; exit 1; }
text=$(groff -man -Tutf8 -P -cbou "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES; do
    grep -qx "$section" <<<"$text" || { echo "FAIL: no $section section" >&2; exit 1; }
done
