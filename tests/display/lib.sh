# Sourced by each test in a real X display. Gives the test an Xvfb of its
# own, a temporary home and run folder, the program in the background, and
# small helpers to find windows, drive them and read the device's screen.
# Every wait is bounded; on any exit the program and the Xvfb are stopped and
# the temporary folder is removed, after a failure's screenshots have been
# kept in $CHOMPALOT_ARTIFACTS. With CHOMPALOT_WINDOW_MANAGER=openbox the
# display gets that window manager, as a player's desktop has one.

set -uo pipefail

program=${CHOMPALOT_PROGRAM:?the program to test}
run_folder=${CHOMPALOT_RUN_FOLDER:?the run folder}
probe=${CHOMPALOT_PROBE:?the screen probe}
replay_tool=${CHOMPALOT_REPLAY:-}
artifacts=${CHOMPALOT_ARTIFACTS:-}
window_manager=${CHOMPALOT_WINDOW_MANAGER:-}

readonly device_title="Chompalot (Zorvex) Simulator"
readonly launcher_title="About Chompalot..."
readonly about_title="About the author..."
readonly root_colour=FF00FF

work=$(mktemp -d "${TMPDIR:-/tmp}/chompalot-display.XXXXXX") || exit 1
mkdir -p "$work/shots"
xvfb_pid=""
wm_pid=""
program_pid=""
exit_status=""

finish() {
    local status=$?
    if [[ $status -ne 0 && -n ${DISPLAY:-} && -n $xvfb_pid ]]; then
        screenshot at-exit
    fi
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    if [[ -n $wm_pid ]]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [[ $status -ne 0 && -n $artifacts ]]; then
        rm -rf "$artifacts"
        mkdir -p "$artifacts"
        cp -r "$work/shots/." "$artifacts/" 2>/dev/null
        cp "$work/program.log" "$artifacts/" 2>/dev/null
        echo "screenshots and the program's output are kept in $artifacts" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

say() { echo "$(date +%T) $*"; }

die() {
    echo "FAIL: $*" >&2
    if [[ -s $work/program.log ]]; then
        echo "--- the program's output:" >&2
        tail -n 20 "$work/program.log" >&2
    fi
    exit 1
}

# The buttons of the device: name x y of their middle on its client area.
readonly device_buttons="Puls_Set 77 251
Puls_GameA 130 251
Puls_GameB 182 251
Puls_Time 235 251
Puls_Fire 86 501
Puls_Left 168 500
Puls_Right 226 502"

# Milliseconds on a steady enough clock for the waits below.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

xdo() { timeout 10 xdotool "$@"; }

# An Xvfb of this test's own, on the first free display number, of
# WIDTHxHEIGHT pixels (1024x768 unless given), with the root window painted a
# colour that no picture of the device has, and the window manager if one is
# asked for.
start_display() {
    screen_size=${1:-1024x768}
    screen_width=${screen_size%x*} screen_height=${screen_size#*x}
    timeout 290 Xvfb -displayfd 9 -noreset -nolisten tcp -screen 0 "${screen_size}x24" 9>"$work/display-number" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 30))
    until [[ -s $work/display-number ]]; do
        kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
        ((SECONDS < deadline)) || die "Xvfb gave no display number"
        sleep 0.1
    done
    DISPLAY=":$(tr -d '[:space:]' <"$work/display-number")"
    export DISPLAY
    timeout 10 "$probe" rootcolour "$root_colour" || die "cannot paint the root window"
    case $window_manager in
        "") ;;
        openbox) start_openbox ;;
        *) die "no such window manager for the tests: $window_manager" ;;
    esac
}

# Openbox with its stock configuration (Alt+F4 closes the focused window),
# ready once it has announced itself on the root window.
start_openbox() {
    command -v openbox >/dev/null || die "openbox is not installed (scripts/install-deps --test)"
    timeout 290 openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + 30))
    until timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm_pid" 2>/dev/null || die "openbox did not start: $(cat "$work/openbox.log")"
        ((SECONDS < deadline)) || die "openbox did not announce itself"
        sleep 0.1
    done
}

# The user's own files and devices stay out of reach: a temporary home and
# XDG folders, the dummy audio driver, the X11 platform.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
unset QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR

store_file="$XDG_CONFIG_HOME/Quillbeck/Gulpmaw.ini"

# The settings store as the program finds it: NAME=TEXT ...
seed_store() {
    mkdir -p "$(dirname "$store_file")"
    { echo '[Software\Quillbeck\Gulpmaw]'; printf '%s\n' "$@"; } >"$store_file"
}

stored_value() {
    [[ -f $store_file ]] || return 1
    grep -i "^$1=" "$store_file" | head -n 1 | cut -d= -f2-
}

prepare_run_folder() {
    cp -r "$run_folder" "$work/run" || die "no run folder at $run_folder"
    rm -f "$work/run/.stamp"
}

# Starts the program in the run folder, with the arguments given.
start_program() {
    (cd "$work/run" && exec timeout -k 5 280 "$program" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
}

# Waits up to SECONDS for the program to end; its status is then in
# $exit_status.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$program_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
    wait "$program_pid"
    exit_status=$?
    program_pid=""
}

program_running() { [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; }

escape_regex() { sed 's/[][\.*^$()+?{}|/]/\\&/g' <<<"$1"; }

# The mapped windows whose name is exactly NAME.
find_windows() {
    xdo search --onlyvisible --name "^$(escape_regex "$1")\$" 2>/dev/null
}

# Sets win_x, win_y (the client area's top-left corner on the screen), win_w
# and win_h from xwininfo.
geometry() {
    local info
    info=$(timeout 10 xwininfo -id "$1" 2>/dev/null) || return 1
    win_x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    win_y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    win_w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    win_h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    [[ -n $win_x && -n $win_y && -n $win_w && -n $win_h ]]
}

# Prints the id of a mapped window named NAME, of size WxH when given (or not
# of it when the size is given as !WxH), once there is one; fails after
# SECONDS.
wait_window() {
    local name=$1 seconds=$2 size=${3:-} id deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        for id in $(find_windows "$name"); do
            geometry "$id" || continue
            case $size in
                "") ;;
                !*) [[ "${win_w}x$win_h" != "${size#!}" ]] || continue ;;
                *) [[ "${win_w}x$win_h" == "$size" ]] || continue ;;
            esac
            echo "$id"
            return 0
        done
        program_running || return 1
        sleep 0.1
    done
    return 1
}

# Sets frame_left, frame_right, frame_top and frame_bottom to what a window
# manager's frame adds around the window (all 0 on a bare display).
frame_extents() {
    local line
    line=$(timeout 10 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '= .*' | tr -d '= ')
    IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"${line:-0,0,0,0}"
}

is_mapped() { timeout 10 xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Waits until no mapped window of that id is left.
wait_unmapped() {
    local id=$1 seconds=$2 deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        is_mapped "$id" || return 0
        sleep 0.1
    done
    return 1
}

# Waits until the window's client area is at X,Y.
wait_place() {
    local id=$1 x=$2 y=$3 seconds=$4 deadline
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        geometry "$id" && [[ $win_x == "$x" && $win_y == "$y" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Mapped override-redirect windows (menus, popups, tooltips): id x y w h.
override_windows() {
    timeout 10 "$probe" windows | awk '$6 == "override" {print $1, $2, $3, $4, $5}'
}

# Waits for an override-redirect window that was not in the list BEFORE;
# prints it as id x y w h.
wait_new_override() {
    local before=$1 seconds=$2 deadline line
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        while read -r line; do
            [[ -n $line ]] || continue
            awk '{print $1}' <<<"$before" | grep -qxF "${line%% *}" || { echo "$line"; return 0; }
        done <<<"$(override_windows)"
        sleep 0.1
    done
    return 1
}

# Sets $device to the device window once PLAY has put it at the top of the
# screen, centred: (1024 - 311) / 2 = 356.
find_device_after_play() {
    device=$(wait_window "$device_title" 30 311x578) || die "no device window after PLAY"
    wait_place "$device" 356 0 15 || die "after PLAY the device window is at $win_x,$win_y, not 356,0"
}

# The pointer parked in the bottom-left corner, away from every hint.
park_pointer() { xdo mousemove 2 766; }

# Moves and clicks in one xdotool command, which keeps them in order. (Its
# mousemove --sync would wait for ever when the pointer is there already.)
click_at() { xdo mousemove "$1" "$2" click "${3:-1}"; }

# A drag with the left button from FROM_X,FROM_Y to TO_X,TO_Y on the screen,
# in eight moves a little apart, as a hand makes it.
drag_to() {
    local from_x=$1 from_y=$2 to_x=$3 to_y=$4 steps=8 i
    xdo mousemove "$from_x" "$from_y" mousedown 1
    for ((i = 1; i <= steps; ++i)); do
        xdo mousemove $((from_x + (to_x - from_x) * i / steps)) $((from_y + (to_y - from_y) * i / steps))
        sleep 0.03
    done
    xdo mouseup 1
}

# A mouse click on a point of the device window's client area.
click_device() {
    local id=$1 x=$2 y=$3
    geometry "$id" || die "the device window is gone"
    click_at $((win_x + x)) $((win_y + y)) "${4:-1}"
}

# Keys go to the device window, whatever is under the pointer.
focus() {
    local deadline=$((SECONDS + 10))
    xdo windowfocus "$1"
    until [[ $(xdo getwindowfocus 2>/dev/null) == "$(($1))" ]]; do
        ((SECONDS < deadline)) || die "cannot give the keyboard to window $1"
        sleep 0.05
    done
}

# Reads the device's screen (see the probe): lines "lit ...", "dark ...",
# "unclear ..." and "digits P1 P2 P3 P4 P5".
read_screen() { timeout 10 "$probe" read --window "$1"; }

# Waits up to MILLISECONDS until the device's screen meets every condition
# (NAME lit, !NAME dark, A|B either, Im_NumPosK=D); the reading is kept in
# $reading.
wait_screen() {
    local id=$1 ms=$2
    shift 2
    reading=$(timeout $((ms / 1000 + 10)) "$probe" wait --window "$id" "$ms" "$@")
}

expect_screen() {
    local id=$1 ms=$2 what=$3
    shift 3
    wait_screen "$id" "$ms" "$@" || {
        screenshot "failed"
        die "$what: the screen never showed $* within $ms ms; last reading:"$'\n'"$reading"
    }
}

in_list() { [[ " $2 " == *" $1 "* ]]; }
line_of() { sed -n "s/^$1 //p" <<<"$reading"; }

screenshot() { timeout 20 import -window root "$work/shots/$1.png" 2>/dev/null; }

# The middle of PLAY and of the sound list on the launcher's client area.
readonly play_x=127 play_y=314 sound_list_x=181 sound_list_y=276
# The middle of Game A, Game B and Time on the device window's client area.
readonly game_a_x=130 game_a_y=251 game_b_x=182 game_b_y=251 time_x=235 time_y=251
# A point of the device photograph away from every button: a press there
# starts a drag.
readonly grip_x=155 grip_y=150

# Presses the launcher's PLAY once it is there and sets $device and
# $play_clicked_ms, the time just before the click.
press_play() {
    local launcher
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
    geometry "$launcher"
    play_clicked_ms=$(now_ms)
    click_at $((win_x + play_x)) $((win_y + play_y))
    find_device_after_play
    park_pointer
}

# Starts the program on a store that has seen a first run and preselects
# "(no sound)" (plus any NAME=TEXT given) and presses PLAY.
start_and_play() {
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2 "$@"
    start_program
    press_play
}

# Opens the launcher's sound list and picks an entry with a key of the list
# (Home the first, End the last).
pick_sound() {
    local launcher=$1 key=$2 before popup
    geometry "$launcher" || die "the launcher is gone"
    before=$(override_windows)
    click_at $((win_x + sound_list_x)) $((win_y + sound_list_y))
    popup=$(wait_new_override "$before" 10) || die "the sound list did not open"
    xdo key "$key" Return
    wait_unmapped "${popup%% *}" 10 || die "the sound list did not close"
}

# How many pixels of a rectangle of an image meet an awk condition on r, g
# and b (0 … 255).
count_pixels() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 condition=$6
    timeout 30 convert "$file" -crop "${w}x$h+$x+$y" +repage -depth 8 txt:- |
        awk 'NR > 1 {
            split($2, c, /[(),]/); r = c[2] + 0; g = c[3] + 0; b = c[4] + 0
            if ('"$condition"') ++n
        } END { print n + 0 }'
}

# chompalot-replay of a recording prints the live trace byte for byte.
expect_replay_equals_trace() {
    local recording=$1 trace=$2
    [[ -s $recording && -s $trace ]] || die "no recording or no trace"
    "$replay_tool" "$recording" >"$work/replayed.trace" || die "the replay tool refused the recording"
    if ! cmp -s "$work/replayed.trace" "$trace"; then
        cp "$recording" "$trace" "$work/replayed.trace" "$work/shots/" 2>/dev/null
        diff "$trace" "$work/replayed.trace" | head -n 10 >&2
        die "the replay of the recording differs from the live trace"
    fi
}
