#!/usr/bin/env bash
# Keys typed through mutter's own input reach the device wherever the
# keyboard changes hands, in each of 20 starts, every other one a first run:
# right after PLAY (on a first run once Return has closed the first-run
# box), after the two clicks on Game A that start a game, and after F1 and
# Esc on the About box; Esc on the device then ends the program. No start
# gives the keyboard to a window by any other means. The recording of each
# start holds the device's Right, Left and Right in that order.
source "$(dirname "$0")/lib.sh"

[[ $window_manager == mutter ]] || die "this test types through mutter: CHOMPALOT_WINDOW_MANAGER=mutter"
readonly starts=20

active_window() { timeout 10 xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*'; }

# Waits until mutter has made the window active, as it shows a player.
wait_active() {
    local id=$1 what=$2 deadline=$((SECONDS + 10))
    until [[ $(($(active_window))) == $((id)) ]]; do
        ((SECONDS < deadline)) || die "start $start, $what: mutter's active window is $(active_window), not the device"
        sleep 0.05
    done
}

start_display
prepare_run_folder
for ((start = 1; start <= starts; ++start)); do
    rm -f "$work/session.script" "$store_file"
    if ((start % 2)); then
        seed_store SoundMode=2
    else
        seed_store FirstRun=1 SoundMode=2
    fi
    start_program --record ../session.script
    press_play
    if ((start % 2)); then
        box=$(wait_window "$device_title" 30 '!311x578') || die "start $start: no first-run box"
        type_keys Return
        wait_unmapped "$box" 10 || die "start $start: Return did not close the first-run box"
    fi
    wait_active "$device" "after PLAY"
    type_keys Right

    click_device "$device" "$game_a_x" "$game_a_y"
    click_device "$device" "$game_a_x" "$game_a_y"
    park_pointer
    expect_screen "$device" 5000 "start $start, the start of Game A" Im_GameA Im_Omino2 '!Im_Time1'
    type_keys Left

    type_keys F1
    about=$(wait_window "$about_title" 15) || die "start $start: F1 after the Game A clicks showed no About box"
    type_keys Escape
    wait_unmapped "$about" 10 || die "start $start: Esc did not close the About box"
    wait_active "$device" "after Esc on the About box"
    type_keys Right

    type_keys Escape
    wait_for_exit 30 || die "start $start: Esc on the device did not end the program"
    [[ $exit_status == 0 ]] || die "start $start: the program exited with status $exit_status"
    keys=$(awk '$3 == "key" && $4 == "down" && ($5 == 37 || $5 == 39) {printf "%s ", $5}' "$work/session.script")
    [[ $keys == "39 37 39 " ]] ||
        die "start $start: the recording holds the key downs ${keys:-none}, not Right, Left, Right (39 37 39)"
done
say "in each of $starts starts, half of them first runs, every key typed through mutter reached the device"
