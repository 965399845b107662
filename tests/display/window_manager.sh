#!/usr/bin/env bash
# What a window manager may change, checked on a bare display and under one:
# the launcher asks for a caption bar without close, minimise and maximise
# (its _MOTIF_WM_HINTS); nothing of the device shows before PLAY; PLAY puts
# the device at the top, centred; it is dragged to the device's own limits,
# which a manager may refuse (openbox keeps about a tenth of a window on the
# screen): where it does, the logic learns the place the window
# really has, and the recording, with those places, replays byte for byte to
# the live trace; a close of the launcher through the manager (Alt+F4, or the
# close request itself on a bare display) ends the program with status 0; a
# minimised launcher can be brought back (mutter, which keeps to the hints,
# leaves it up); a press on the device gives it the keyboard.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
start_program --record ../session.script --trace ../session.trace
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"

# MWM hints: flags, functions, decorations, input mode, status.
hints=$(timeout 10 xprop -id "$launcher" _MOTIF_WM_HINTS | grep -o '= .*' | tr -d '= ')
IFS=, read -r mwm_flags mwm_functions mwm_decorations _ <<<"$hints"
[[ -n $mwm_flags ]] || die "the launcher has no _MOTIF_WM_HINTS"
((mwm_flags & 1)) || die "the launcher's hints ($hints) leave its functions to the manager"
# Functions: 1 all, 2 resize, 4 move, 8 minimise, 16 maximise, 32 close.
((mwm_functions & 4)) || die "the launcher's hints ($hints) do not let it be moved"
((mwm_functions & (1 | 8 | 16 | 32))) && die "the launcher's hints ($hints) offer close, minimise or maximise"
# Decorations, when given: 1 all, 8 title, 16 menu, 32 minimise, 64 maximise.
if ((mwm_flags & 2)); then
    ((mwm_decorations & 1)) && die "the launcher's hints ($hints) ask for every decoration"
    ((mwm_decorations & 8)) || die "the launcher's hints ($hints) ask for no caption bar"
    ((mwm_decorations & (16 | 32 | 64))) && die "the launcher's hints ($hints) ask for a window menu or buttons"
fi
say "launcher's _MOTIF_WM_HINTS: $hints"

park_pointer
sleep 0.5
if [[ $window_manager == mutter ]]; then
    # Mutter's screen cannot be read: of the windows it manages, it shows the
    # launcher alone.
    shown=$(timeout 10 xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tr '\n' ' ')
    [[ $shown == "$(printf '0x%x' "$launcher") " ]] || die "before PLAY mutter shows the windows $shown"
else
    # Nothing but the launcher and its frame differs from the root's colour:
    # painted over with the root's colour, they leave one colour on the screen.
    geometry "$launcher"
    frame_extents "$launcher"
    screenshot before-play
    left=$((win_x - frame_left)) top=$((win_y - frame_top))
    right=$((win_x + win_w + frame_right - 1)) bottom=$((win_y + win_h + frame_bottom - 1))
    colours=$(timeout 30 convert "$work/shots/before-play.png" -fill "#$root_colour" \
        -draw "rectangle $left,$top $right,$bottom" -unique-colors -format '%w' info:) || die "cannot read the screenshot"
    ((colours == 1)) || die "before PLAY something besides the launcher shows on the screen"
fi
for id in $(find_windows "$device_title"); do
    geometry "$id"
    ((win_w == 311 && win_h == 578)) && die "before PLAY the device window is mapped at $win_x,$win_y"
done
say "before PLAY the screen shows the launcher alone"

if [[ $window_manager == mutter ]]; then
    # Mutter keeps to the hints, which offer no minimise.
    xdo windowminimize "$launcher"
    wait_minimised "$launcher" 1 && die "mutter minimised the launcher, whose hints offer no minimise"
    say "mutter keeps the launcher up when asked to minimise it"
elif [[ -n $window_manager ]]; then
    xdo windowminimize "$launcher"
    wait_unmapped "$launcher" 10 || die "the manager did not minimise the launcher"
    timeout 10 xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$launcher")" ||
        die "the minimised launcher is not in the manager's window list"
    xdo windowactivate "$launcher"
    launcher=$(wait_window "$launcher_title" 10 255x337) || die "the minimised launcher could not be brought back"
    say "minimised, the launcher stays in the window list and comes back"
fi

geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
find_device_after_play
say "after PLAY the device is at 356,0"
# It has the keyboard without a click, as the main window gets it back when
# the launcher goes.
deadline=$((SECONDS + 10))
until [[ $(xdo getwindowfocus 2>/dev/null) == "$((device))" ]]; do
    ((SECONDS < deadline)) || die "after PLAY the device does not have the keyboard"
    sleep 0.05
done

# The device takes the keyboard back when pressed, from the About box that
# had it.
focus "$device"
type_keys F1
about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
focus "$about"
click_device "$device" "$grip_x" "$grip_y"
deadline=$((SECONDS + 10))
until [[ $(xdo getwindowfocus 2>/dev/null) == "$((device))" ]]; do
    ((SECONDS < deadline)) || die "a click on the device does not give it the keyboard back from the About box"
    sleep 0.05
done
type_keys F1
sleep 0.5
program_running || die "F1 after the click ended the program"
say "a click on the device gives it the keyboard"

# Where the manager lets the device go from a drag to X,Y: on a bare display
# anywhere; openbox keeps 32 of its 311 columns on the screen at the left
# edge, 31 at the right, and 58 of its 578 rows at the top; mutter keeps it
# wholly on the screen.
let_place() {
    let_x=$1 let_y=$2
    case $window_manager in
    openbox)
        ((let_x < -279)) && let_x=-279
        ((let_x > screen_width - 31)) && let_x=$((screen_width - 31))
        ((let_y < -520)) && let_y=-520
        ;;
    mutter)
        ((let_x < 0)) && let_x=0
        ((let_x > screen_width - 311)) && let_x=$((screen_width - 311))
        ((let_y < 0)) && let_y=0
        ((let_y > screen_height - 578)) && let_y=$((screen_height - 578))
        ;;
    esac
    return 0
}
# Each drag moves by exactly the pointer's way, every step within the limits,
# whatever steps the server merges, as far as the manager lets it.
expect_place() {
    let_place "$1" "$2"
    wait_place "$device" "$let_x" "$let_y" 10 || die "$3: the device is at $win_x,$win_y, not $let_x,$let_y"
    sleep 0.3
}

# Sideways past a tenth on the screen: left −289 keeps 22 columns.
drag_to $((356 + 155)) 300 1 300
expect_place -154 0 "dragged 510 left"
drag_to $((-154 + 290)) 300 1 300
expect_place -289 0 "dragged 135 further left"
left=$let_x
# From the device's leftmost column on the screen, or its grip where that is
# on the screen, to the screen's right edge.
from=$((left + grip_x > 1 ? left + grip_x : 1))
drag_to "$from" 300 1023 300
expect_place $((left + 1023 - from)) 0 "dragged $((1023 - from)) right"
left=$let_x
# Up to the top limit −574, four rows on the screen, and no further.
drag_to $((left + 155)) 150 $((left + 155)) 0
expect_place "$left" -150 "dragged 150 up"
drag_to $((left + 155)) 250 $((left + 155)) 0
expect_place "$left" -400 "dragged 250 up"
drag_to $((left + 155)) 174 $((left + 155)) 0
expect_place "$left" -574 "dragged 174 up"
top=$let_y
drag_to $((left + 155)) 3 $((left + 155)) 0
sleep 0.5
expect_place "$left" "$top" "dragged 3 up from the top"
say "dragged to -289,0, then $((1023 - from)) right, then up to the top limit: the device is at $left,$top"

focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program is still running 30 s after Esc"
places=$(grep -c '^at [0-9]* place ' "$work/session.script")
if [[ $window_manager == openbox ]]; then
    grep -q '^at [0-9]* place -279 0$' "$work/session.script" || die "the manager's place -279,0 is not recorded"
    grep -q "^at [0-9]* place $left -520\$" "$work/session.script" ||
        die "the manager's place $left,-520 is not recorded"
elif [[ $window_manager == mutter ]]; then
    grep -q '^at [0-9]* place 0 0$' "$work/session.script" || die "mutter's place 0,0 is not recorded"
    grep -q "^at [0-9]* place $((screen_width - 311)) 0\$" "$work/session.script" ||
        die "mutter's place $((screen_width - 311)),0 is not recorded"
else
    ((places == 0)) || die "on a bare display the recording holds $places places"
fi
expect_replay_equals_trace "$work/session.script" "$work/session.trace"
say "the recording holds $places places of the manager's and replays to the live trace"

# Its playback drags the window where the manager refuses it again; the
# manager's places are not the logic's then, and the playback's trace is the
# replay's.
cp "$work/replayed.trace" "$work/recorded-replay.trace"
start_program --play ../session.script --trace ../played.trace
wait_for_exit 120 || die "the playback did not end"
[[ $exit_status == 0 ]] || die "the playback ended with status $exit_status"
cmp -s "$work/recorded-replay.trace" "$work/played.trace" || {
    diff "$work/recorded-replay.trace" "$work/played.trace" | head -n 10 >&2
    die "the trace of the playback differs from the replay"
}
say "the playback's trace is the replay's"

# A second run: the launcher closed through the manager ends the program.
start_program
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear again"
if [[ $window_manager == mutter ]]; then
    # Mutter keeps to the hints, which offer no close: Alt+F4 does nothing.
    focus "$launcher"
    type_keys alt+F4
    sleep 1
    program_running && is_mapped "$launcher" || die "Alt+F4 under mutter closed the launcher"
    say "mutter keeps the launcher up at Alt+F4"
    send_close_request "$launcher"
elif [[ -n $window_manager ]]; then
    focus "$launcher"
    type_keys alt+F4
    how="Alt+F4"
else
    send_close_request "$launcher"
fi
expect_clean_exit "$how on the launcher"
[[ $(stored_value SoundMode) == 2 ]] || die "closing the launcher changed SoundMode to $(stored_value SoundMode)"
say "$how on the launcher: exit status 0"
