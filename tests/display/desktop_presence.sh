#!/usr/bin/env bash
# Every window carries the program's icon at the sizes a window manager
# draws, 16, 32 and 48 pixels, and none larger (those it takes from the icon
# theme through the desktop entry; read whole, past xprop's usual cut), and
# the window class that the desktop entry names: the launcher, the device,
# the About box and an error box.
# CHOMPALOT_DESKTOP_ENTRY is the desktop entry's template.
source "$(dirname "$0")/lib.sh"
entry=${CHOMPALOT_DESKTOP_ENTRY:?the desktop entry}

wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wm_class ]] || die "the desktop entry names no StartupWMClass"

expect_presence() {
    local what=$1 id=$2 props size _
    # The icon follows the launcher's first paint by a moment.
    for _ in $(seq 50); do
        props=$(timeout 10 xprop -len 1000000 -id "$id" WM_CLASS _NET_WM_ICON) || die "cannot read the $what's properties"
        grep -q "Icon (48 x 48):" <<<"$props" && break
        sleep 0.1
    done
    grep -q "^WM_CLASS(STRING) = \".*\", \"$wm_class\"\$" <<<"$props" ||
        die "the $what's class is not \"$wm_class\": $(grep WM_CLASS <<<"$props")"
    for size in 16 32 48; do
        grep -q "Icon ($size x $size):" <<<"$props" || die "the $what has no $size x $size icon"
    done
    for size in 64 128 256; do
        ! grep -q "Icon ($size x $size):" <<<"$props" || die "the $what carries a $size x $size icon, which the icon theme has"
    done
    say "the $what carries the icon and the class \"$wm_class\""
}

start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
start_program
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
expect_presence launcher "$launcher"
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
find_device_after_play
park_pointer
expect_presence "device window" "$device"
focus "$device"
type_keys F1
about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
expect_presence "About box" "$about"
focus "$device"
type_keys Escape
wait_for_exit 30 || die "Esc did not end the program"

rm "$work/run/SOUND/Start.wav"
seed_store FirstRun=1 SoundMode=0
start_program
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear again"
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
box=$(wait_window "Error" 30) || die "PLAY without Start.wav showed no error box"
expect_presence "error box" "$box"
