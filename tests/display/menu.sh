#!/usr/bin/env bash
# The device's menu and its shortcuts: a right-click opens the popup menu at
# the mouse; F1 shows the About box at the screen's top-left corner, and F1
# again still shows one box; Esc ends the program with status 0.
source "$(dirname "$0")/lib.sh"

start_display
start_and_play

before=$(override_windows)
click_device "$device" "$grip_x" "$grip_y" 3
menu=$(wait_new_override "$before" 10) || die "a right-click on the device opened no menu"
read -r menu_id menu_x menu_y menu_w menu_h <<<"$menu"
pointer_x=$((356 + grip_x)) pointer_y=$grip_y
((menu_x >= pointer_x - 8 && menu_x <= pointer_x + 8 && menu_y >= pointer_y - 8 && menu_y <= pointer_y + 8)) ||
    die "the menu opened at $menu_x,$menu_y, not at the mouse ($pointer_x,$pointer_y)"
# Six items and four separators.
((menu_h >= 6 * 16)) || die "the menu is only $menu_h pixels high"
say "menu ${menu_w}x$menu_h at $menu_x,$menu_y"
type_keys Escape
wait_unmapped "$menu_id" 10 || die "Esc does not close the open menu"
program_running || die "Esc on the open menu ended the program"
park_pointer

focus "$device"
type_keys F1
about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
# At the screen's top-left corner, a window manager's frame included.
frame_extents "$about"
wait_place "$about" "$frame_left" "$frame_top" 10 ||
    die "the About box is at $win_x,$win_y, not $frame_left,$frame_top"
[[ ${win_w}x$win_h == 275x224 ]] || die "the About box's client area is ${win_w}x$win_h, not 275x224"
say "About box ${win_w}x$win_h at 0,0"

focus "$device"
type_keys F1
deadline=$((SECONDS + 3))
while ((SECONDS < deadline)); do
    count=$(find_windows "$about_title" | wc -l)
    ((count == 1)) || die "after F1 twice there are $count About boxes"
    sleep 0.2
done
geometry "$about"
[[ $win_x == "$frame_left" && $win_y == "$frame_top" ]] || die "the second F1 moved the About box to $win_x,$win_y"
say "F1 twice: one About box"

focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program is still running 30 s after Esc"
[[ $exit_status == 0 ]] || die "after Esc the program exited with status $exit_status"
say "Esc: exit status 0"
