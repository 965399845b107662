#!/usr/bin/env bash
# The command line is read before any display is opened: --help and --version
# print and end with status 0, an argument that is not the program's own ends
# it with one line on standard error and status 2. With no display to open, a
# run that got past its arguments ends with status 1 instead.
source "$(dirname "$0")/lib.sh"

unset DISPLAY
prepare_run_folder

run() {
    (cd "$work/run" && exec timeout -k 5 60 "$program" "$@") >"$work/stdout" 2>"$work/stderr"
    status=$?
}

run --help
((status == 0)) || die "--help ended with status $status"
grep -q '^Usage: chompalot \[options\]$' "$work/stdout" || die "--help printed no usage line:"$'\n'"$(cat "$work/stdout")"
grep -q -- '--zoom <N>' "$work/stdout" || die "--help does not show --zoom"
[[ ! -s $work/stderr ]] || die "--help wrote to standard error: $(cat "$work/stderr")"

run --version
((status == 0)) || die "--version ended with status $status"
grep -qx 'chompalot [0-9][0-9.]*' "$work/stdout" || die "--version printed: $(cat "$work/stdout")"

for arguments in "--zoom 0" "--zoom 9" "--zoom x" "--zoom" "--bogus" "readme.txt" "--zoom=2 extra"; do
    # shellcheck disable=SC2086
    run $arguments
    ((status == 2)) || die "'$arguments' ended with status $status, not 2"
    [[ $(wc -l <"$work/stderr") -eq 1 ]] || die "'$arguments' wrote this to standard error:"$'\n'"$(cat "$work/stderr")"
    [[ ! -s $work/stdout ]] || die "'$arguments' wrote to standard output: $(cat "$work/stdout")"
    say "'$arguments': status 2, $(cat "$work/stderr")"
done

run --zoom 2
((status == 1)) || die "'--zoom 2' without a display ended with status $status, not 1"
say "'--zoom 2' taken: without a display, status 1"
