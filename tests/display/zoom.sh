#!/usr/bin/env bash
# --zoom 2 on a screen 1024 pixels wide: every window is twice as large and the
# logic sees a screen of 512 × 640 device pixels. The launcher is 510 × 674;
# PLAY puts the device at (512 − 311) / 2 = 100 device pixels, 200 on the
# screen; the window is the power-on display scaled by two, cut to its
# outline scaled by two; a click on Game A where it is drawn starts a game;
# a drag stops at the top limit, −574 device pixels (−1148 on the screen),
# or where the manager stops it (openbox keeps 116 of its 1156 rows on the
# screen).
# Before that: a stored zoom is the zoom at start, --zoom overrides it for
# one run, and a stored "Zoom" that is no zoom reads as not chosen (Xvfb's
# resolution gives the desktop's zoom 1); the first-run box follows the zoom.
source "$(dirname "$0")/lib.sh"

readonly zoom=2 left=200
start_display 1024x1280
prepare_run_folder

launcher_size_with() {
    local size=$1
    shift
    start_program "$@"
    launcher=$(wait_window "$launcher_title" 60 "$size") || die "with $* and the store's $(stored_value Zoom), no launcher of $size"
    timeout 10 "$probe" close "$launcher" || die "cannot close the launcher"
    wait_for_exit 30 || die "the program did not end when its launcher was closed"
}
for stored in abc -3 100 0; do
    seed_store FirstRun=1 SoundMode=2 "Zoom=$stored"
    launcher_size_with 255x337
done
seed_store FirstRun=1 SoundMode=2 Zoom=2
launcher_size_with 510x674
launcher_size_with 255x337 --zoom 1
[[ $(stored_value Zoom) == 2 ]] || die "--zoom 1 changed the stored zoom to $(stored_value Zoom)"
say "stored Zoom abc, -3, 100 and 0 start at 1x, a stored 2 at 2x, --zoom 1 overrides it"

# The first-run box takes the zoom too: its text, two lines at 1×, wraps at
# twice the width and its letters are twice as tall, so the box is over one
# and a half times as wide and taller by two lines of at least 12 pixels (its
# frame, margins and button stay the style's).
first_run_box_at() {
    local z=$1 launcher box
    seed_store SoundMode=2
    start_program --zoom "$z"
    launcher=$(wait_window "$launcher_title" 60) || die "no launcher at zoom $z"
    geometry "$launcher"
    click_at $((win_x + play_x * z)) $((win_y + play_y * z))
    box=$(wait_window "$device_title" 30 "!$((311 * z))x$((578 * z))") || die "no first-run box at zoom $z"
    geometry "$box"
    box_w=$win_w box_h=$win_h
    focus "$box"
    type_keys Return
    wait_unmapped "$box" 10 || die "the first-run box at zoom $z does not go with Return"
    timeout 10 "$probe" close "$(wait_window "$device_title" 10 "$((311 * z))x$((578 * z))")"
    wait_for_exit 30 || die "the program did not end when its device was closed"
}
first_run_box_at 1
one_w=$box_w one_h=$box_h
first_run_box_at 2
((box_w * 2 >= one_w * 3 && box_h >= one_h + 24)) ||
    die "the first-run box is ${box_w}x$box_h at zoom 2 and ${one_w}x$one_h at zoom 1"
say "the first-run box is ${one_w}x$one_h at zoom 1 and ${box_w}x$box_h at zoom 2"

seed_store FirstRun=1 SoundMode=2 HiscoreA=340
start_program --zoom "$zoom"

launcher=$(wait_window "$launcher_title" 60 510x674) || die "no launcher of 510 x 674 at zoom 2"
geometry "$launcher"
click_at $((win_x + play_x * zoom)) $((win_y + play_y * zoom))
device=$(wait_window "$device_title" 30 622x1156) || die "no device window of 622 x 1156 after PLAY at zoom 2"
wait_place "$device" "$left" 0 15 || die "after PLAY at zoom 2 the device is at $win_x,$win_y, not $left,0"
[[ $(stored_value Zoom) == "" ]] || die "--zoom stored the zoom $(stored_value Zoom)"
say "launcher 510x674; after PLAY the device is 622x1156 at $left,0"

park_pointer
expect_power_on "$left" 0 "$zoom"

# Where Game A is drawn: the first press shows the watch, the second starts
# the game with its high score.
click_device "$device" $((game_a_x * zoom + 1)) $((game_a_y * zoom + 1))
expect_screen "$device" 5000 "the first Game A press at zoom 2" --zoom "$zoom" Im_Time1 '!Im_GameA'
click_device "$device" $((game_a_x * zoom)) $((game_a_y * zoom))
park_pointer
expect_screen "$device" 5000 "the start of Game A at zoom 2" --zoom "$zoom" Im_GameA '!Im_GameB' \
    Im_NumPos2=3 Im_NumPos3=4 Im_NumPos4=0 Im_Omino2
say "a click on Game A at its zoomed place started Game A"

grip=$((left + grip_x * zoom))
# Device row 500 is at screen row 1000: up to the top, top −500 (−1000).
# Mutter keeps the window wholly on the screen, at top 0.
top=-1000
[[ $window_manager == mutter ]] && top=0
drag_to "$grip" 1000 "$grip" 0
wait_place "$device" "$left" "$top" 10 || die "dragged 1000 up at zoom 2, the device is at $win_x,$win_y, not $left,$top"
# Row 574 is at screen row 148: up to the top, top −574 (−1148).
top=-1148
[[ $window_manager == openbox ]] && top=-1040
[[ $window_manager == mutter ]] && top=0
drag_to "$grip" 148 "$grip" 0
wait_place "$device" "$left" "$top" 10 || die "dragged 148 up at zoom 2, the device is at $win_x,$win_y, not $left,$top"
drag_to "$grip" 6 "$grip" 0
sleep 0.5
wait_place "$device" "$left" "$top" 10 || die "dragged past the top limit at zoom 2, the device is at $win_x,$win_y"
say "dragged up to the top limit, $left,$top"

focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program is still running 30 s after Esc"
[[ $exit_status == 0 ]] || die "after Esc the program exited with status $exit_status"
