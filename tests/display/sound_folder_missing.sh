#!/usr/bin/env bash
# Start.wav missing from the run folder: "Windows MM" and PLAY show the error
# box instead of the device, and once it is dismissed the program ends and
# the next start preselects nothing.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
rm "$work/run/SOUND/Start.wav"
seed_store FirstRun=1
start_program

launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
pick_sound "$launcher" Home
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))

box=$(wait_window "Error" 30) || die "PLAY without Start.wav showed no error box"
for id in $(find_windows "$device_title"); do
    geometry "$id"
    ((win_x + win_w <= 0)) || die "the device window came on the screen at $win_x,$win_y"
done
say "error box shown; the device stays off the screen"

park_pointer
focus "$box"
type_keys Return
wait_for_exit 30 || die "the program is still running 30 s after the error box was dismissed"
((exit_status < 124)) || die "the program did not end by itself (status $exit_status)"
[[ $(stored_value SoundMode) == -1 ]] || die "the failed start stored SoundMode $(stored_value SoundMode), not -1"
say "the program ended with status $exit_status; SoundMode=-1 stored"
