#!/usr/bin/env bash
# The launcher from the keyboard alone. With nothing chosen Return does
# nothing (PLAY is disabled) and Up chooses nothing; Down chooses the first
# sound, Down again the next, and Return presses PLAY: the device comes and
# the choice is stored. The recording holds what the keys did, as the mouse
# would have: the picks and PLAY, no key. Esc on the launcher ends the program
# as the menu's Exit does.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
seed_store FirstRun=1
start_program --record ../keys.script
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
focus "$launcher"
type_keys Return Up
sleep 0.5
find_windows "$device_title" | grep -q . && die "Return with nothing chosen brought the device"
type_keys Down Down Return
find_device_after_play
[[ $(stored_value SoundMode) == 1 ]] || die "Down, Down and Return stored SoundMode $(stored_value SoundMode), not 1"
say "Down, Down, Return: PLAY with the second sound, stored"
focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program did not end"
events=$(sed -n 's/^at [0-9]* //p' "$work/keys.script" | tr '\n' ',')
[[ $events == 'pick 0,pick 1,play,menu PM_10Exit,' ]] || die "the recording holds $events"
say "recorded: $events"

start_program --record ../esc.script
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear again"
focus "$launcher"
type_keys Escape
wait_for_exit 30 || die "Esc on the launcher did not end the program"
[[ $exit_status == 0 ]] || die "after Esc on the launcher the program exited with status $exit_status"
grep -q '^at [0-9]* menu PM_10Exit$' "$work/esc.script" || die "Esc on the launcher is not recorded as Exit"
[[ $(stored_value SoundMode) == 1 ]] || die "Esc on the launcher changed the stored sound"
say "Esc on the launcher ends the program as Exit does"
