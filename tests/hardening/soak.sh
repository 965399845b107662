#!/usr/bin/env bash
# Plays the real program in an Xvfb of its own with random input through
# xdotool: the keys, clicks on every button, drags, right-clicks and the menu
# commands other than Exit. Fails when the program crashes, hangs (stops
# following a drag within a few seconds) or ends its run with resident memory
# more than 5 % above what it held after the first minute, and when Exit does
# not end it; prints the figures.
# Not part of ./test.
#
#   tests/hardening/soak.sh [SECONDS] [PROGRAM]
#
# SECONDS defaults to 600. PROGRAM defaults to the release build of ./run,
# built when missing; it runs in a copy of the run folder next to its build,
# with a home of its own, sound on SDL's dummy driver, and documents and links
# handed to a stand-in that only notes them. A build with CHOMPALOT_SANITIZE
# serves too (with ASAN_OPTIONS=detect_leaks=0, as the desktop libraries leave
# a little behind at exit), but its quarantine of freed memory makes the
# memory figures meaningless there.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-600}
program=${2:-build-release/qt/chompalot}
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tests/hardening/soak.sh [SECONDS] [PROGRAM]" >&2
    exit 2
fi
scripts/install-deps --test
if [[ ! -x "$program" ]]; then
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-release -j"$(nproc)" --target chompalot run-folder >/dev/null
fi
program=$(realpath "$program")
run_folder=$(dirname "$program")/../../run

work=$(mktemp -d "${TMPDIR:-/tmp}/chompalot-soak-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill -9 "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Quillbeck" "$XDG_RUNTIME_DIR" "$work/bin"
chmod 700 "$XDG_RUNTIME_DIR"
# Sound mode picked and the first-run message seen: PLAY is one click.
printf '[Software\\Quillbeck\\Gulpmaw]\nSoundMode=0\nFirstRun=1\n' >"$XDG_CONFIG_HOME/Quillbeck/Gulpmaw.ini"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
cp -r "$run_folder" "$work/run"

for number in $(seq 141 190); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$number ]] && break
        sleep 0.1
    done
    break
done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

(cd "$work/run" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

fail() {
    echo "soak: $*" >&2
    [[ -s "$work/program.log" ]] && { echo "--- program output:" >&2; tail -n 40 "$work/program.log" >&2; }
    exit 1
}
alive() { kill -0 "$program_pid" 2>/dev/null; }

# The window of ours with that size, once it is mapped.
window_sized() {
    local want=$1 id
    for _ in $(seq 100); do
        alive || fail "the program ended at start"
        for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
            if [[ "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/ *Geometry: //p')" == "$want" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "no window of $want appeared"
}

wx=0 wy=0
where() {
    eval "$(xdotool getwindowgeometry --shell "$device" | grep -E '^(X|Y)=')"
    wx=$X wy=$Y
}

launcher=$(window_sized 255x337)
xdotool mousemove --window "$launcher" 127 314 click 1
device=$(window_sized 311x578)
sleep 1

# Button boxes of the device window: left top width height.
buttons=("58 242 38 18" "114 244 33 14" "166 244 32 14" "219 244 32 14" "67 488 38 26" "149 488 38 25" "207 489 39 26")
keys=(Control_L Control_L Control_L Left Right)

between() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
pause_ms() { sleep "$(printf '0.%03d' "$(between "$1" "$2")")"; }

# A point of the device window that shows on the screen, in screen coordinates.
visible_point() {
    where
    local top=$((wy < 0 ? -wy : 0))
    px=$((wx + $(between 20 290)))
    py=$((wy + $(between $((top + 2 > 20 ? top + 2 : 20)) 570)))
}

press_key() {
    xdotool windowfocus "$device" 2>/dev/null || true
    local key=${keys[RANDOM % ${#keys[@]}]}
    xdotool keydown "$key"
    if ((RANDOM % 10 == 0)); then
        sleep 0.$(between 5 9)
    else
        pause_ms 40 300
    fi
    xdotool keyup "$key"
}

click_button() {
    where
    local box=(${buttons[RANDOM % ${#buttons[@]}]})
    local x=$((wx + box[0] + RANDOM % box[2])) y=$((wy + box[1] + RANDOM % box[3]))
    ((y >= 0)) || return 0
    xdotool mousemove "$x" "$y" mousedown 1
    pause_ms 60 250
    xdotool mouseup 1
}

# Drags keep the device mostly on the screen: once dragged its top stays
# above the screen's edge, and a drag that left it far up brings it back down.
drag() {
    visible_point
    local steps dx dy
    xdotool mousemove "$px" "$py" mousedown 1
    for steps in $(seq "$(between 2 12)"); do
        dx=$(between -25 25)
        dy=$(between -25 25)
        ((wy < -150)) && dy=$(between 10 40)
        ((wx < 0)) && dx=$(between 5 30)
        ((wx > 700)) && dx=$(between -30 -5)
        xdotool mousemove_relative -- "$dx" "$dy"
        sleep 0.02
        where
    done
    xdotool mouseup 1
}

# The menu's commands by keyboard: one to three steps down choose About, the
# readme or Reset Hiscores (or a disabled item), never Exit, which is below them.
# Escape would close the menu, but should the menu not be open it is Exit's
# shortcut; a click below the device, where it never is, closes it instead.
right_click() {
    visible_point
    xdotool mousemove "$px" "$py" mousedown 3
    pause_ms 50 150
    xdotool mouseup 3
    pause_ms 200 600
    if ((RANDOM % 4 == 0)); then
        xdotool mousemove 1020 760 click 1
    else
        for _ in $(seq "$(between 1 3)"); do xdotool key Down; done
        xdotool key Return
    fi
}

shortcut() { xdotool windowfocus "$device" 2>/dev/null || true; xdotool key "$([[ $((RANDOM % 2)) == 0 ]] && echo F1 || echo F2)"; }

# The device follows a drag only while the program handles its events.
responsive() {
    local before x y
    where
    before=$wx
    x=$((wx + 155)) y=$((wy + 560))
    xdotool mousemove "$x" "$y" mousedown 1 mousemove "$((x + 6))" "$y" mouseup 1
    for _ in $(seq 50); do
        where
        ((wx == before + 6)) && break
        sleep 0.1
    done
    ((wx == before + 6)) || return 1
    xdotool mousemove "$((x + 6))" "$y" mousedown 1 mousemove "$x" "$y" mouseup 1
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status"; }

start=$SECONDS
next_probe=$((start + 10))
# Memory is compared from the end of the first minute on, when the program has
# shown every window and loaded what it keeps; a shorter run starts halfway.
warm_up=$((seconds / 2 < 60 ? seconds / 2 : 60))
baseline="" lowest="" highest=0 probes=0 actions=0
while ((SECONDS - start < seconds)); do
    alive || { wait "$program_pid" && status=0 || status=$?; fail "the program ended after $((SECONDS - start)) s, status $status"; }
    case $((RANDOM % 20)) in
        0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8) press_key ;;
        9 | 10 | 11 | 12 | 13) click_button ;;
        14 | 15) drag ;;
        16 | 17) right_click ;;
        18) shortcut ;;
        *) pause_ms 200 900 ;;
    esac
    actions=$((actions + 1))
    if ((SECONDS >= next_probe)); then
        responsive || fail "the program stopped following a drag after $((SECONDS - start)) s"
        probes=$((probes + 1))
        rss=$(rss_kb)
        ((SECONDS - start >= warm_up)) && [[ -z "$baseline" ]] && baseline=$rss
        if [[ -n "$baseline" ]]; then
            ((rss > highest)) && highest=$rss
            [[ -z "$lowest" ]] || ((rss < lowest)) && lowest=$rss
        fi
        next_probe=$((SECONDS + 10))
    fi
done

final=$(rss_kb)
[[ -n "$baseline" ]] || baseline=$final
xdotool windowfocus "$device" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do alive || break; sleep 0.1; done
alive && fail "Exit did not end the program within 5 s"
wait "$program_pid" && status=0 || status=$?
program_pid=""
opened=$(wc -l <"$work/opened" 2>/dev/null || echo 0)
stored=$(grep -i '^hiscore' "$XDG_CONFIG_HOME/Quillbeck/Gulpmaw.ini" | tr '\n' ' ' || true)
printf 'soak: %d s, %d actions, %d responsiveness probes, %d documents opened, stored %s, exit status %d\n' \
    "$seconds" "$actions" "$probes" "$opened" "${stored:-no high score}" "$status"
printf 'soak: resident memory after the first minute %d kB, lowest %d kB, highest %d kB, at the end %d kB (%s %%)\n' \
    "$baseline" "${lowest:-$final}" "$((highest > final ? highest : final))" "$final" \
    "$(awk -v a="$baseline" -v b="$final" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')"
((status == 0)) || fail "the program ended with status $status"
((final * 100 <= baseline * 105)) || fail "resident memory grew by more than 5 %"
echo "soak: passed"
