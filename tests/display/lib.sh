# Sourced by each test in a real X display. Gives the test an Xvfb of its
# own, a temporary home and run folder, the program in the background, and
# small helpers to find windows, drive them and read the device's screen.
# Every wait is bounded; on any exit the program and the Xvfb are stopped and
# the temporary folder is removed, after a failure's screenshots have been
# kept in $CHOMPALOT_ARTIFACTS. With CHOMPALOT_WINDOW_MANAGER=openbox the
# display gets that window manager, as a player's desktop has one; with
# CHOMPALOT_WINDOW_MANAGER=mutter the display is instead the XWayland of a
# headless mutter, GNOME's compositor, on a session bus of its own, and keys
# are typed through mutter's own input.

set -uo pipefail

program=${CHOMPALOT_PROGRAM:?the program to test}
run_folder=${CHOMPALOT_RUN_FOLDER:?the run folder}
probe=${CHOMPALOT_PROBE:?the screen probe}
replay_tool=${CHOMPALOT_REPLAY:-}
artifacts=${CHOMPALOT_ARTIFACTS:-}
# How long the display, its manager and the program may live: a little
# under the test's own timeout, so that nothing outlives the test.
test_seconds=${CHOMPALOT_TEST_SECONDS:-290}
window_manager=${CHOMPALOT_WINDOW_MANAGER:-}

readonly device_title="Chompalot (Zorvex) Simulator"
readonly launcher_title="About Chompalot..."
readonly about_title="About the author..."
readonly root_colour=FF00FF

work=$(mktemp -d "${TMPDIR:-/tmp}/chompalot-display.XXXXXX") || exit 1
mkdir -p "$work/shots"
xvfb_pid=""
wm_pid=""
keyboard_pid=""
helper_pids=()
program_pid=""
exit_status=""
display_up=""

finish() {
    local status=$?
    if [[ $status -ne 0 && -n $display_up ]]; then
        screenshot at-exit
    fi
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    if ((${#helper_pids[@]})); then
        kill "${helper_pids[@]}" 2>/dev/null
        wait "${helper_pids[@]}" 2>/dev/null
    fi
    if [[ -n $keyboard_pid ]]; then
        exec 8>&-
        kill "$keyboard_pid" 2>/dev/null
        wait "$keyboard_pid" 2>/dev/null
    fi
    if [[ -n $wm_pid ]]; then
        # Under mutter the manager is the process that the session bus's
        # runner started; once it ends, its XWayland and the bus go too.
        [[ -s $work/mutter.pid ]] && kill "$(cat "$work/mutter.pid")" 2>/dev/null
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
        [[ -s $work/mutter.log ]] && cp "$work/mutter.log" "$work/keyboard.log" "$artifacts/" 2>/dev/null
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
# asked for. Under mutter the display is mutter's XWayland instead, its
# screen a virtual monitor of that size.
start_display() {
    screen_size=${1:-1024x768}
    screen_width=${screen_size%x*} screen_height=${screen_size#*x}
    if [[ $window_manager == mutter ]]; then
        start_mutter
        return
    fi
    timeout "$test_seconds" Xvfb -displayfd 9 -noreset -nolisten tcp -screen 0 "${screen_size}x24" 9>"$work/display-number" \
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
    display_up=1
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
    timeout "$test_seconds" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + 30))
    until timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm_pid" 2>/dev/null || die "openbox did not start: $(cat "$work/openbox.log")"
        ((SECONDS < deadline)) || die "openbox did not announce itself"
        sleep 0.1
    done
}

# Headless mutter with XWayland, as GNOME runs it, on a session bus of its
# own that also carries its remote desktop service; then the keyboard that
# types through that service. Mutter names the X display it takes on its
# output; its XWayland lets in the clients that hold the key it writes into
# the runtime folder.
start_mutter() {
    local tool number wayland deadline
    for tool in mutter Xwayland dbus-run-session; do
        command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps --test)"
    done
    timeout "$test_seconds" dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1"; echo $$ >"$2"
        exec mutter --headless --wayland --virtual-monitor "$3"' sh "$work/bus" "$work/mutter.pid" "$screen_size" \
        >"$work/mutter.log" 2>&1 &
    wm_pid=$!
    deadline=$((SECONDS + 30))
    until number=$(sed -n 's/.*Using public X11 display :\([0-9]*\).*/\1/p' "$work/mutter.log") && [[ -n $number ]]; do
        kill -0 "$wm_pid" 2>/dev/null || die "mutter did not start: $(cat "$work/mutter.log")"
        ((SECONDS < deadline)) || die "mutter named no X display: $(cat "$work/mutter.log")"
        sleep 0.1
    done
    wayland=$(sed -n "s/.*Using Wayland display name '\([^']*\)'.*/\1/p" "$work/mutter.log")
    [[ -n $wayland ]] || die "mutter named no Wayland display: $(cat "$work/mutter.log")"
    export DISPLAY=":$number" WAYLAND_DISPLAY=$wayland DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
    # The program picks XWayland itself, as on a player's GNOME desktop.
    unset QT_QPA_PLATFORM
    until XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1) && [[ -n $XAUTHORITY ]] &&
        export XAUTHORITY && timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm_pid" 2>/dev/null || die "mutter ended: $(cat "$work/mutter.log")"
        ((SECONDS < deadline)) || die "mutter's XWayland did not come up"
        sleep 0.1
    done
    display_up=1
    own_picture=(--own)
    start_remote_keyboard
}

# The client of mutter's remote desktop service, kept for the whole test
# (its session ends with its connection), fed one command a line through a
# pipe on descriptor 8; its answers go to keyboard.log, one a command.
start_remote_keyboard() {
    local python="" candidate deadline
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c 'import gi' 2>/dev/null; then
            python=$candidate
            break
        fi
    done
    [[ -n $python ]] || die "python3-gi is not installed (scripts/install-deps --test)"
    mkfifo "$work/keyboard"
    timeout "$test_seconds" "$python" "$(dirname "${BASH_SOURCE[0]}")/remote_keyboard.py" <"$work/keyboard" >"$work/keyboard.log" 2>&1 &
    keyboard_pid=$!
    exec 8>"$work/keyboard"
    keyboard_commands=0
    deadline=$((SECONDS + 30))
    until grep -qx ready "$work/keyboard.log"; do
        kill -0 "$keyboard_pid" 2>/dev/null || die "the remote keyboard did not start: $(cat "$work/keyboard.log")"
        ((SECONDS < deadline)) || die "the remote keyboard did not start"
        sleep 0.05
    done
}

# One command to the remote keyboard (key NAMES, down NAME, up NAME), done
# once mutter has taken it.
remote_key() {
    local deadline=$((SECONDS + 10)) answers
    echo "$1 $2" >&8
    keyboard_commands=$((keyboard_commands + 1))
    while :; do
        answers=$(grep -c '^done \|^failed \|^bad ' "$work/keyboard.log")
        ((answers >= keyboard_commands)) && break
        ((SECONDS < deadline)) || die "the remote keyboard did not answer \"$1 $2\""
        sleep 0.02
    done
    tail -n 1 "$work/keyboard.log" | grep -q '^done ' || die "the remote keyboard: $(tail -n 1 "$work/keyboard.log")"
}

# Keys typed as a player types them: through the compositor's own input
# under mutter (XTest goes round its keyboard focus), by XTest elsewhere.
# type_keys takes xdotool's key names and combinations (Left, alt+F4).
type_keys() {
    local key
    for key in "$@"; do
        if [[ $window_manager == mutter ]]; then remote_key key "$key"; else xdo key "$key"; fi
    done
}
key_down() { if [[ $window_manager == mutter ]]; then remote_key down "$1"; else xdo keydown "$1"; fi; }
key_up() { if [[ $window_manager == mutter ]]; then remote_key up "$1"; else xdo keyup "$1"; fi; }

# Where the screen cannot be read (a compositor's), the probe reads the
# device from its window's own picture.
own_picture=()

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
    (cd "$work/run" && exec timeout -k 5 $((test_seconds - 10)) "$program" "$@") >"$work/program.log" 2>&1 &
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

# The program ends within 30 s of WHAT (how it was closed, on which window)
# with exit status 0.
expect_clean_exit() {
    wait_for_exit 30 || die "the program is still running 30 s after $1"
    [[ $exit_status == 0 ]] || die "after $1 the program exited with status $exit_status"
}

# Asks a window to close as a window manager's close button would; $how then
# names it.
send_close_request() {
    timeout 10 "$probe" close "$1" || die "cannot send the close request"
    how="a close request"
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
# SECONDS. Mutter maps a window first and puts it in its place a moment
# later: there the window must have stayed put for 0.3 s.
wait_window() {
    local name=$1 seconds=$2 size=${3:-} id deadline place
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        for id in $(find_windows "$name"); do
            geometry "$id" || continue
            case $size in
                "") ;;
                !*) [[ "${win_w}x$win_h" != "${size#!}" ]] || continue ;;
                *) [[ "${win_w}x$win_h" == "$size" ]] || continue ;;
            esac
            if [[ $window_manager == mutter ]]; then
                place="$win_x $win_y $win_w $win_h"
                sleep 0.3
                geometry "$id" && [[ "$win_x $win_y $win_w $win_h" == "$place" ]] || continue
            fi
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

# Waits until the manager has minimised the window: unmapped, or under mutter,
# which keeps a minimised window mapped, in the iconic state.
wait_minimised() {
    local id=$1 seconds=$2 deadline
    [[ $window_manager == mutter ]] || { wait_unmapped "$id" "$seconds"; return; }
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        timeout 10 xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Iconic' && return 0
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

# Keys go to the window, whatever is under the pointer. Mutter is asked as a
# taskbar asks, to activate it: it takes its keyboard focus from no one else.
focus() {
    local deadline=$((SECONDS + 10))
    if [[ $window_manager == mutter ]]; then
        xdo windowactivate "$1"
    else
        xdo windowfocus "$1"
    fi
    until [[ $(xdo getwindowfocus 2>/dev/null) == "$(($1))" ]]; do
        ((SECONDS < deadline)) || die "cannot give the keyboard to window $1"
        sleep 0.05
    done
}

# Reads the device's screen (see the probe): lines "lit ...", "dark ...",
# "unclear ..." and "digits P1 P2 P3 P4 P5".
read_screen() { timeout 10 "$probe" read --window "$1" "${own_picture[@]}"; }

# Waits up to MILLISECONDS until the device's screen meets every condition
# (NAME lit, !NAME dark, A|B either, Im_NumPosK=D); the reading is kept in
# $reading.
wait_screen() {
    local id=$1 ms=$2
    shift 2
    reading=$(timeout $((ms / 1000 + 10)) "$probe" wait --window "$id" "${own_picture[@]}" "$ms" "$@")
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

# The screen as a picture; under mutter, whose screen cannot be read, the
# picture of each mapped window of its own (NAME-ID.png).
screenshot() {
    local id _
    if [[ $window_manager != mutter ]]; then
        timeout 20 import -window root "$work/shots/$1.png" 2>/dev/null
        return
    fi
    while read -r id _; do
        timeout 20 import -window "$id" "$work/shots/$1-$id.png" 2>/dev/null
    done <<<"$(timeout 10 "$probe" windows)"
}

# A picture of a window as it shows: sets $picture to a file and $picture_x,
# $picture_y to where the window's client area is in it. A screenshot of the
# screen, or under mutter, whose screen cannot be read, the window's own
# picture.
window_picture() {
    local id=$1 name=$2
    picture=$work/shots/$name.png
    if [[ $window_manager == mutter ]]; then
        picture_x=0 picture_y=0
        timeout 20 import -window "$id" "$picture" 2>/dev/null
    else
        geometry "$id" || return 1
        picture_x=$win_x picture_y=$win_y
        screenshot "$name"
    fi
}

# Waits until the device window at X,Y shows the power-on display at zoom Z
# cut to its outline: the composition of the pictures with every segment
# lit, and outside the outline the root's colour. Under mutter the window's
# own picture is compared, inside the outline only.
expect_power_on() {
    local x=$1 y=$2 zoom=$3 deadline=$((SECONDS + 20)) result=""
    local expected=$work/shots/power-on-expected.ppm
    until if [[ $window_manager == mutter ]]; then
        result=$(timeout 60 "$probe" poweron --window "$device" --own --zoom "$zoom" --save-expected "$expected")
    else
        screenshot power-on && convert "$work/shots/power-on.png" "$work/shots/power-on.ppm" &&
            result=$(timeout 60 "$probe" poweron --image "$work/shots/power-on.ppm" --at "$x,$y" --zoom "$zoom" \
                --root "$root_colour" --save-expected "$expected")
    fi; do
        ((SECONDS < deadline)) ||
            die "the device window is not the power-on display at zoom $zoom cut to its outline:"$'\n'"$result"
        sleep 0.5
    done
    say "$result"
}

# Whether the manager stacks window ABOVE over window BELOW: both in its
# list of the windows it manages, bottom to top, ABOVE later.
stacked_above() {
    local list above below
    list=$(timeout 10 xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | awk '{print NR, $1}')
    above=$(awk -v id="$(printf '0x%x' "$1")" '$2 == id {print $1}' <<<"$list")
    below=$(awk -v id="$(printf '0x%x' "$2")" '$2 == id {print $1}' <<<"$list")
    [[ -n $above && -n $below ]] && ((above > below))
}

# The middle of PLAY and of the sound list on the launcher's client area.
readonly play_x=127 play_y=314 sound_list_x=181 sound_list_y=276
# The middle of Game A, Game B and Time on the device window's client area.
readonly game_a_x=130 game_a_y=251 game_b_x=182 game_b_y=251 time_x=235 time_y=251
# A point of the device photograph away from every button: a press there
# starts a drag.
readonly grip_x=155 grip_y=150

# Clicks the launcher's PLAY once it is there and sets $play_clicked_ms, the
# time just before the click.
click_play() {
    local launcher
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
    geometry "$launcher"
    play_clicked_ms=$(now_ms)
    click_at $((win_x + play_x)) $((win_y + play_y))
}

# Presses the launcher's PLAY once it is there and sets $device and
# $play_clicked_ms, the time just before the click.
press_play() {
    click_play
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

# The lanes of the enemy, the figure and a shot in $enemy, $figure and $shot
# (empty where none is lit), from a reading's lit parts in $lit: the enemy's
# lane is the one whose body is lit.
read_lanes() {
    local lane step
    enemy="" figure="" shot=""
    for lane in 1 2 3; do
        in_list "Im_Nemico${lane}A" "$lit" && enemy=$lane
        in_list "Im_Omino$lane" "$lit" && figure=$lane
        for step in A B C D; do
            in_list "Im_Sparo$lane$step" "$lit" && shot=$lane
        done
    done
}

# Opens the launcher's sound list and picks an entry with a key of the list
# (Home the first, End the last).
pick_sound() {
    local launcher=$1 key=$2 before popup
    geometry "$launcher" || die "the launcher is gone"
    before=$(override_windows)
    click_at $((win_x + sound_list_x)) $((win_y + sound_list_y))
    popup=$(wait_new_override "$before" 10) || die "the sound list did not open"
    type_keys "$key" Return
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

# Plays on until the third miss mark lights, within SECONDS: whenever the
# figure stands in the enemy's lane DODGE is run with the way out (Left or
# Right), else, with no shot on the screen and 2 s since the last, FIRE.
# The last reading's digits are then in $score.
play_to_third_miss() {
    local seconds=$1 dodge=$2 fire=$3 deadline=$((SECONDS + $1)) fired=0 lit
    while :; do
        ((SECONDS < deadline)) || die "no third miss within $seconds s; last reading:"$'\n'"$reading"
        reading=$(read_screen "$device") || die "cannot read the screen"
        lit=$(line_of lit)
        in_list Im_Miss3 "$lit" && break
        score=$(line_of digits)
        read_lanes
        if [[ -n $enemy && -n $figure ]]; then
            if ((figure == enemy)); then
                if ((figure < 3)); then "$dodge" Right; else "$dodge" Left; fi
            elif [[ -z $shot ]] && ((SECONDS >= fired + 2)); then
                "$fire"
                fired=$SECONDS
            fi
        fi
        sleep 0.05
    done
}

# After the third miss of a game (GAME its label, Im_GameA or Im_GameB) whose
# score read SCORE: the game's end as the rules give it (three miss marks, the
# eye without tears, a tooth eaten away, the score and the game's label kept)
# and the same screen once the game is over 2.5 s on. Sets `eaten` to the
# lane of the eaten tooth.
expect_game_over() {
    local game=$1 score=$2 position lane dark
    local over=(Im_Miss1 Im_Miss2 Im_Miss3 Im_Occhio1 Im_Occhio2 '!Im_Occhio3' '!Im_Lacrime1' '!Im_Lacrime2' "$game" '!Im_Time1')
    for position in 1 2 3 4; do
        over+=("Im_NumPos$position=$(cut -d' ' -f"$position" <<<"$score")")
    done
    expect_screen "$device" 3000 "the third miss's end" "${over[@]}"
    dark=$(line_of dark) eaten=""
    for lane in 1 2 3; do
        in_list "Im_Dente${lane}A" "$dark" && in_list "Im_Dente${lane}B" "$dark" &&
            in_list "Im_Dente${lane}C" "$dark" && eaten=$lane
    done
    [[ -n $eaten ]] || die "the game ended without a tooth eaten away:"$'\n'"$reading"
    sleep 4
    expect_screen "$device" 1000 "the final screen 4 s after the third miss" "${over[@]}"
}
