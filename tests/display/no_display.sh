#!/usr/bin/env bash
# With no X display to open the program says so in one line on standard error
# and exits with status 1.
source "$(dirname "$0")/lib.sh"

unset DISPLAY
prepare_run_folder
(cd "$work/run" && exec timeout -k 5 60 "$program") >"$work/stdout" 2>"$work/stderr"
status=$?
((status == 1)) || die "without a display the program exited with status $status, not 1"
lines=$(wc -l <"$work/stderr")
[[ $lines -le 1 && -s $work/stderr ]] || die "without a display the program wrote this to standard error:"$'\n'"$(cat "$work/stderr")"
say "status 1: $(cat "$work/stderr")"
