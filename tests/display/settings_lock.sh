#!/usr/bin/env bash
# Another copy of the program holds the settings lock, as one stopped halfway
# through a write would, for longer than this test runs: PLAY still brings
# the device up at once, the device still answers, and the sound mode that
# PLAY stored lands in the file once the other copy lets go. The waits only
# catch a program that hangs; how fast it answers meanwhile is measured by
# the benchmarks.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
# Bounded, and cut off from the test's output, should the test end early.
timeout 250 flock -x "$store_file.lock" sleep 250 >/dev/null 2>&1 &
holder_pid=$!
deadline=$((SECONDS + 10))
while flock -n "$store_file.lock" true; do
    ((SECONDS < deadline)) || die "the other copy did not take the lock"
    sleep 0.05
done

start_program
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
# The first entry differs from the stored "(no sound)": PLAY stores 0.
pick_sound "$launcher" Home
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
find_device_after_play
park_pointer
say "PLAY brought the device up while another copy holds the lock"

click_device "$device" "$time_x" "$time_y"
park_pointer
expect_screen "$device" 5000 "a press of Time while the lock is held" Im_Time1 Im_TimePP
[[ $(stored_value SoundMode) == 2 ]] || die "the sound mode reached the file past the other copy's lock"
say "the device answers; the file still holds the old sound mode"

kill "$holder_pid"
wait "$holder_pid" 2>/dev/null
deadline=$((SECONDS + 30))
until [[ $(stored_value SoundMode) == 0 ]]; do
    ((SECONDS < deadline)) || die "the sound mode never landed after the lock was let go: $(cat "$store_file")"
    sleep 0.1
done
program_running || die "the program ended"
say "the sound mode landed once the lock was free"
