#!/usr/bin/env bash
# The boxes stand in front of the device, and the keyboard comes back to it.
# At zoom Z (1 on a 1024 × 768 screen, 2 on 1920 × 1200): on a first run
# PLAY's box opens wholly on the screen, transient for the device, above it
# and over it, with the keyboard; after Return on its OK, a Right key reaches
# the device without a click. So it does after the About box (F1) is closed
# by its manager (Alt+F4, or the close request itself on a bare display),
# after Esc on the About box, and after Esc on the device's menu. The
# recording holds each of those Right keys as `key down 39` and replays to
# the live trace.
source "$(dirname "$0")/lib.sh"

zoom=${1:-1}
size=1024x768
((zoom == 2)) && size=1920x1200
start_display "$size"
prepare_run_folder
seed_store SoundMode=2
start_program --zoom "$zoom" --record ../session.script --trace ../session.trace

# The window ids from the bottom of the stack to its top: the manager's
# stacking list, or the root's children on a bare display.
stacking() {
    if [[ -n $window_manager ]]; then
        timeout 10 xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'
    else
        timeout 10 "$probe" windows | awk '{print $1}'
    fi
}
index_in_stack() {
    local id i=0 want
    want=$(printf '0x%x' "$1")
    for id in $(stacking); do
        [[ $((id)) == $((want)) ]] && { echo "$i"; return 0; }
        i=$((i + 1))
    done
    echo -1
}

wait_focus() {
    local id=$1 what=$2 deadline=$((SECONDS + 10))
    until [[ $(xdo getwindowfocus 2>/dev/null) == "$(($id))" ]]; do
        ((SECONDS < deadline)) || die "$what: the keyboard is on $(xdo getwindowfocus 2>/dev/null), not on $(($id))"
        sleep 0.05
    done
}

# A box wholly on the screen, frame included, transient for the device and
# above it in the stack.
expect_in_front() {
    local what=$1 id=$2 owner
    owner=$(timeout 10 xprop -id "$id" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
    [[ -n $owner && $((owner)) == $((device)) ]] || die "the $what is not transient for the device"
    geometry "$id"
    frame_extents "$id"
    ((win_x - frame_left >= 0 && win_y - frame_top >= 0 && win_x + win_w + frame_right <= screen_width &&
        win_y + win_h + frame_bottom <= screen_height)) ||
        die "the $what (${win_w}x$win_h at $win_x,$win_y) is not wholly on the $size screen"
    local box_at device_at
    box_at=$(index_in_stack "$id") device_at=$(index_in_stack "$device")
    ((box_at > device_at && device_at >= 0)) || die "the $what is not above the device in the stack ($box_at, $device_at)"
}

launcher=$(wait_window "$launcher_title" 60 "$((255 * zoom))x$((337 * zoom))") || die "no launcher at zoom $zoom"
geometry "$launcher"
click_at $((win_x + play_x * zoom)) $((win_y + play_y * zoom))
device=$(wait_window "$device_title" 30 "$((311 * zoom))x$((578 * zoom))") || die "no device after PLAY"
box=$(wait_window "$device_title" 30 "!$((311 * zoom))x$((578 * zoom))") || die "no first-run box"
park_pointer
sleep 0.5
expect_in_front "first-run box" "$box"
# Over the device, the box's own colour shows where both are: the box is
# wider than the device, so a pixel of its middle row beside the device
# gives that colour. Mutter's screen cannot be read: there its stacking list
# above is what tells.
geometry "$box"
box_x=$win_x box_y=$win_y box_w=$win_w box_h=$win_h
geometry "$device"
left=$((box_x > win_x ? box_x : win_x)) right=$((box_x + box_w < win_x + win_w ? box_x + box_w : win_x + win_w))
top=$((box_y > win_y ? box_y : win_y)) bottom=$((box_y + box_h < win_y + win_h ? box_y + box_h : win_y + win_h))
((right > left && bottom > top)) || die "the first-run box does not stand over the device"
if [[ $window_manager != mutter ]]; then
    screenshot first-run-box
    colour=$(timeout 30 convert "$work/shots/first-run-box.png" -crop "1x1+$((box_x + 3))+$((box_y + box_h / 2))" \
        -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)
    r=$((16#${colour:1:2})) g=$((16#${colour:3:2})) b=$((16#${colour:5:2}))
    shown=$(count_pixels "$work/shots/first-run-box.png" "$left" "$top" $((right - left)) $((bottom - top)) \
        "r == $r && g == $g && b == $b")
    area=$(((right - left) * (bottom - top)))
    ((shown * 2 > area)) || die "over the device only $shown of $area pixels show the first-run box's $colour"
fi
wait_focus "$box" "the first-run box"
say "the first-run box is whole, transient for the device, above and over it, with the keyboard"
type_keys Return
wait_unmapped "$box" 10 || die "Return did not close the first-run box"
wait_focus "$device" "after OK on the first-run box"
type_keys Right
say "after OK the device has the keyboard"

type_keys F1
about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
sleep 0.3
expect_in_front "About box" "$about"
wait_focus "$about" "the About box"
if [[ -n $window_manager ]]; then
    type_keys alt+F4
    how="Alt+F4"
else
    send_close_request "$about"
fi
wait_unmapped "$about" 10 || die "$how did not close the About box"
wait_focus "$device" "after $how on the About box"
type_keys Right
say "the About box is whole, transient for the device, above it; after $how the device has the keyboard"

type_keys F1
about=$(wait_window "$about_title" 15) || die "F1 showed no About box again"
wait_focus "$about" "the About box shown again"
type_keys Escape
wait_unmapped "$about" 10 || die "Esc did not close the About box"
program_running || die "Esc on the About box ended the program"
wait_focus "$device" "after Esc on the About box"
type_keys Right
say "Esc closes the About box and the device has the keyboard"

before=$(override_windows)
click_device "$device" $((grip_x * zoom)) $((grip_y * zoom)) 3
menu=$(wait_new_override "$before" 10) || die "no menu after a right click on the device"
type=$(timeout 10 xprop -id "${menu%% *}" _NET_WM_WINDOW_TYPE)
[[ $type == *_NET_WM_WINDOW_TYPE_POPUP_MENU* ]] || die "the menu's type: $type"
names=$(timeout 10 xprop -id "${menu%% *}" WM_NAME _NET_WM_NAME)
[[ $names == *'WM_NAME(STRING) = "Chompalot (Zorvex) Simulator"'*'_NET_WM_NAME(UTF8_STRING) = "Chompalot (Zorvex) Simulator"'* ]] ||
    die "the menu's names: $names"
type_keys Escape
wait_unmapped "${menu%% *}" 10 || die "Esc did not close the menu"
wait_focus "$device" "after Esc on the menu"
type_keys Right
sleep 0.3
say "the menu is a named popup menu; after Esc on it the device has the keyboard"

type_keys Escape
wait_for_exit 30 || die "Esc on the device did not end the program"
rights=$(grep -c '^at [0-9]* key down 39$' "$work/session.script")
((rights == 4)) || die "the recording holds $rights of the 4 Right keys"
expect_replay_equals_trace "$work/session.script" "$work/session.trace"
say "the recording holds the 4 Right keys and replays to the live trace"
