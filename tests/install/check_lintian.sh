#!/usr/bin/env bash
# lintian, as pedantic as it goes, finds no error and no warning in the
# package that check_package.sh made in OUT; its other lines are shown.
set -euo pipefail
out=$1
debs=("$out"/chompalot_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: no package in $out" >&2; exit 1; }
report=$(lintian -EvIL +pedantic "${debs[0]}" 2>&1 | grep -v '^N: \|^running with root privileges' || true)
echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings" >&2
    exit 1
fi
