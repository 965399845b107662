#!/usr/bin/env bash
# A first start: the launcher comes up centred with its texts while the device
# window waits off the screen; "(no sound)" and PLAY put the device at the top
# of the screen, centred, cut to its outline and showing every segment lit;
# the device follows a drag; a close request from the window system ends the
# program with status 0.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
start_program

launcher=$(wait_window "$launcher_title" 60) || die "the launcher did not appear"
geometry "$launcher"
[[ ${win_w}x$win_h == 255x337 ]] || die "the launcher's client area is ${win_w}x$win_h, not 255x337"
# Centred on 1024 × 768, with the frame that a window manager puts around it:
# (1024 − frame width) / 2 and (768 − frame height) / 2, give or take a pixel.
deadline=$((SECONDS + 10))
while :; do
    geometry "$launcher" && frame_extents "$launcher"
    frame_w=$((frame_left + 255 + frame_right)) frame_h=$((frame_top + 337 + frame_bottom))
    want_x=$(((1024 - frame_w) / 2 + frame_left)) want_y=$(((768 - frame_h) / 2 + frame_top))
    dx=$((win_x - want_x)) dy=$((win_y - want_y))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)) && break
    ((SECONDS < deadline)) || die "the launcher is at $win_x,$win_y, not centred at $want_x,$want_y"
    sleep 0.1
done
launcher_x=$win_x launcher_y=$win_y
say "launcher ${win_w}x$win_h at $win_x,$win_y"

for id in $(find_windows "$device_title"); do
    geometry "$id"
    ((win_x + win_w <= 0)) || die "before PLAY the device window shows at $win_x,$win_y"
done

# The launcher's texts and pictures on its black ground: white labels, aqua
# links, a white list field, a light button and the photograph.
park_pointer
window_picture "$launcher" launcher || die "cannot take the launcher's picture"
region_has() {
    local what=$1 x=$2 y=$3 w=$4 h=$5 condition=$6 least=$7 n
    n=$(count_pixels "$picture" $((picture_x + x)) $((picture_y + y)) "$w" "$h" "$condition")
    ((n >= least)) || die "the launcher's $what shows $n pixels where ($condition), fewer than $least"
}
white='r > 200 && g > 200 && b > 200'
black='r < 16 && g < 16 && b < 16'
aqua='r < 100 && g > 180 && b > 180'
region_has "ground" 0 0 255 14 "$black" 3000
region_has "title" 0 16 255 15 "$white" 40
region_has "version" 26 32 204 15 "$white" 30
region_has "photograph" 44 56 167 122 "!($black)" 3000
region_has "credit line" 8 189 241 13 "$white" 40
region_has "web address" 26 213 204 15 "$aqua" 40
region_has "e-mail address" 16 237 225 15 "$aqua" 40
region_has "sound label" 26 269 100 14 "$white" 30
region_has "sound list" 133 266 97 21 "$white" 1000
region_has "PLAY button" 95 302 65 25 "r > 150 && g > 150 && b > 150" 800

# Nothing is preselected on a fresh store, so PLAY does nothing until a pick.
click_at $((launcher_x + play_x)) $((launcher_y + play_y))
sleep 1
is_mapped "$launcher" || die "PLAY before a pick closed the launcher"
for id in $(find_windows "$device_title"); do
    geometry "$id"
    ((win_x + win_w <= 0)) || die "PLAY before a pick brought the device window to $win_x,$win_y"
done

pick_sound "$launcher" End
click_at $((launcher_x + play_x)) $((launcher_y + play_y))

# A first run: the beep and the first-run box, captioned like the device.
box=$(wait_window "$device_title" 30 '!311x578') || die "no first-run box after PLAY"
find_device_after_play
wait_unmapped "$launcher" 10 || die "the launcher stays on the screen after PLAY"
focus "$box"
type_keys Return
wait_unmapped "$box" 10 || die "the first-run box does not go away with Return"
[[ $(stored_value SoundMode) == 2 ]] || die "\"(no sound)\" and PLAY stored SoundMode $(stored_value SoundMode), not 2"
[[ $(stored_value FirstRun) == 1 ]] || die "the first run did not store FirstRun=1"
say "device window at 356,0; SoundMode=2 and FirstRun=1 stored"

# The shape and the power-on display: inside the outline exactly the
# composition of the pictures with every segment lit, outside it the root.
park_pointer
expect_power_on 356 0 1

# A drag from the photograph: the window follows sideways and, pushed down
# from the top, stays at 0; dragged up, it goes up.
timeout 10 "$probe" inside "$grip_x,$grip_y" || die "the grip point is outside the outline"
drag_to $((356 + grip_x)) "$grip_y" $((416 + grip_x)) $((grip_y + 48))
wait_place "$device" 416 0 10 ||
    die "dragged 60 right and 48 down from 356,0, the window is at $win_x,$win_y, not 416,0"
# Mutter keeps the window wholly on the screen.
top=-40
[[ $window_manager == mutter ]] && top=0
drag_to $((416 + grip_x)) "$grip_y" $((416 + grip_x)) $((grip_y - 40))
wait_place "$device" 416 "$top" 10 || die "dragged 40 up from 416,0, the window is at $win_x,$win_y, not 416,$top"
say "dragged to 416,0 and then 40 up, to 416,$top"

send_close_request "$device"
expect_clean_exit "$how"
say "closed by the window system: exit status 0"
