#!/usr/bin/env bash
# The man pages in FOLDER, chompalot(6) and chompalot-replay(6), are
# compressed, format without a warning from groff, name themselves and hold
# the sections a reader looks for.
set -euo pipefail
folder=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for name in chompalot chompalot-replay; do
    page=$folder/$name.6.gz
    [[ -f $page ]] || fail "no $page"
    source=$(gzip -dc "$page")
    warnings=$(groff -man -ww -z -Tutf8 <<<"$source" 2>&1)
    [[ -z $warnings ]] || fail "groff warns of $name(6): $warnings"
    head -n 1 <<<"$source" | grep -q "^\.TH ${name^^} 6 " || fail "the page is not $name(6)"
    text=$(groff -man -Tutf8 -P -cbou <<<"$source" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS; do
        grep -qx "$section" <<<"$text" || fail "$name(6) has no $section section"
    done
    # No command or file name is hyphenated across two lines.
    ! grep -q -- '‐$' <<<"$text" || fail "$name(6) hyphenates a word: $(grep -- '‐$' <<<"$text")"
done
grep -qx FILES <<<"$(gzip -dc "$folder/chompalot.6.gz" | groff -man -Tutf8 -P -cbou 2>/dev/null)" ||
    fail "chompalot(6) has no FILES section"
