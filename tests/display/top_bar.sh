#!/usr/bin/env bash
# Under a desktop's top bar: a dock of the tests' own reserves the screen's
# top 32 rows, as GNOME Shell's top bar does. PLAY puts the device at the top
# of the screen, centred; the manager keeps it wholly below the bar, and the
# logic learns the place the window really has: the recording holds that
# place, and replays byte for byte to the live trace.
source "$(dirname "$0")/lib.sh"

readonly bar=32
start_display
timeout 250 "$probe" topdock "$bar" >"$work/dock.log" 2>&1 &
helper_pids+=($!)
deadline=$((SECONDS + 10))
until grep -qx mapped "$work/dock.log"; do
    ((SECONDS < deadline)) || die "the top bar did not come up: $(cat "$work/dock.log")"
    sleep 0.05
done

prepare_run_folder
seed_store FirstRun=1 SoundMode=2
start_program --record ../session.script --trace ../session.trace
click_play
device=$(wait_window "$device_title" 30 311x578) || die "no device window after PLAY"
wait_place "$device" 356 "$bar" 15 || die "after PLAY the device is at $win_x,$win_y, not 356,$bar below the bar"
park_pointer
say "after PLAY the device is at 356,$bar, wholly below the bar"

# The place is learnt once the program's own move is 100 ms old.
sleep 0.5
type_keys Escape
wait_for_exit 30 || die "the program is still running 30 s after Esc"
[[ $exit_status == 0 ]] || die "after Esc the program exited with status $exit_status"
grep -q "^at [0-9]* place 356 $bar\$" "$work/session.script" ||
    die "the recording holds no place 356 $bar: $(grep ' place ' "$work/session.script")"
expect_replay_equals_trace "$work/session.script" "$work/session.trace"
say "the recording holds the place 356,$bar and replays to the live trace"
