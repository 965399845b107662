#!/usr/bin/env bash
# Zooms that fit the screen: the device (311 × 578 at 1×) and the launcher
# must fit it at the zoom.
#   small: on 1024 × 768 only 1× fits. A stored Zoom=4 starts at 1×, the
#          launcher and its PLAY on the screen, PLAY puts the device at
#          356,0, and Zoom=4 stays stored; --zoom 2 starts at 1× with one
#          line on standard error that says so.
#   large: on 1920 × 1200, 2× fits. In a game the device is dragged to
#          1700,−100 and Zoom → 2× is chosen from its menu: the device would
#          keep its top edge and its centre (1700 + 155.5 − 311 = 1544.5) but
#          comes wholly onto the screen, at 1920 − 622 = 1298 and top 0; the logic
#          learns the screen of 960 and the place 649,0, both recorded, and
#          the recording replays to the live trace.
source "$(dirname "$0")/lib.sh"

case ${1:?small or large} in
small)
    start_display 1024x768
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2 Zoom=4
    start_program
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "a stored Zoom=4 did not start at 1x"
    geometry "$launcher"
    frame_extents "$launcher"
    ((win_x - frame_left >= 0 && win_y - frame_top >= 0 && win_x + win_w + frame_right <= 1024 &&
        win_y + win_h + frame_bottom <= 768)) || die "the launcher is not wholly on the screen: ${win_w}x$win_h at $win_x,$win_y"
    click_at $((win_x + play_x)) $((win_y + play_y))
    find_device_after_play
    focus "$device"
    type_keys Escape
    wait_for_exit 30 || die "Esc did not end the program"
    [[ $(stored_value Zoom) == 4 ]] || die "the stored Zoom became $(stored_value Zoom)"
    say "a stored Zoom=4 starts at 1x on 1024x768, PLAY on the screen, and stays stored"

    start_program --zoom 2
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "--zoom 2 did not start at 1x"
    timeout 10 "$probe" close "$launcher" || die "cannot close the launcher"
    wait_for_exit 30 || die "the program did not end when its launcher was closed"
    lines=$(grep -c 'zoom 2 does not fit' "$work/program.log")
    ((lines == 1)) || die "--zoom 2 on 1024x768 said so in $lines lines: $(cat "$work/program.log")"
    say "--zoom 2 on 1024x768 starts at 1x and says so: $(grep 'zoom 2 does not fit' "$work/program.log")"
    ;;
large)
    start_display 1920x1200
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    start_program --record ../session.script --trace ../session.trace
    click_play
    device=$(wait_window "$device_title" 30 311x578) || die "no device after PLAY"
    wait_place "$device" 804 0 15 || die "after PLAY the device is at $win_x,$win_y, not 804,0"
    for press in 1 2; do
        click_device "$device" "$game_a_x" "$game_a_y"
        sleep 0.5
    done
    # Mutter keeps the window wholly on the screen, at 1920 − 311 = 1609 and
    # top 0; from there too 2× comes to 1298,0.
    drag_x=1700 drag_y=-100
    [[ $window_manager == mutter ]] && drag_x=1609 drag_y=0
    drag_to $((804 + grip_x)) 300 $((1700 + grip_x)) 200
    wait_place "$device" "$drag_x" "$drag_y" 10 ||
        die "the drag left the device at $win_x,$win_y, not $drag_x,$drag_y"
    sleep 0.3
    before=$(override_windows)
    click_device "$device" "$grip_x" $((grip_y + 100)) 3
    menu=$(wait_new_override "$before" 10) || die "no menu after a right click on the device"
    # The Zoom submenu is the last item but Controls…; its first entry is 1×.
    read -r menu_id _ <<<"$menu"
    type_keys Up && sleep 0.2 && type_keys Up && sleep 0.2 && type_keys Right && sleep 0.3 &&
        type_keys Down && sleep 0.2 && type_keys Return
    wait_unmapped "$menu_id" 10 || die "the menu did not close"
    device=$(wait_window "$device_title" 10 622x1156) || die "the device did not go to 2x"
    wait_place "$device" 1298 0 10 || die "at 2x the device is at $win_x,$win_y, not 1298,0"
    [[ $(stored_value Zoom) == 2 ]] || die "the chosen zoom is not stored: $(stored_value Zoom)"
    say "1x to 2x during a game: the device comes to 1298,0, wholly on the screen"
    focus "$device"
    type_keys Escape
    wait_for_exit 30 || die "Esc did not end the program"
    recording=$work/session.script
    grep -q '^at [0-9]* screen 960$' "$recording" || die "the screen of 960 is not recorded"
    grep -q '^at [0-9]* place 649 0$' "$recording" || die "the place 649,0 is not recorded"
    expect_replay_equals_trace "$recording" "$work/session.trace"
    say "the recording holds the screen of 960 and the place 649,0, and replays to the live trace"
    ;;
*) die "small or large, not $1" ;;
esac
