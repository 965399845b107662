#!/usr/bin/env bash
# The recording, the trace and a playback against the endings and files that
# once lost or destroyed them, one case a run:
#   sighup, sigquit: a close request, as SIGTERM is: status 0, the recording
#                whole and replaying to the trace.
#   x-lost:      the X server goes away: status non-zero, both files finished.
#   head-pipe:   the trace into `head -c 200`: head got a prefix of the
#                recording's replay, the recording is whole, status non-zero.
#   kill-9:      NAME.part, finished by hand, replays to the live trace up to
#                its last recorded event.
#   refusals:    one file in two roles, the settings file or its lock, a
#                folder, a FIFO, a device node, a dangling link, a full disk:
#                status 2, one line, no file touched.
#   links:       a playback of 10,000 links opens nothing and ends at SIGTERM.
#   fifo-reader: a trace FIFO whose reader never reads, through 60 s of drags:
#                the device still moves, and SIGTERM ends the program.
#   about:       a playback's About box, shown again, leaves the keyboard with
#                the device.
#   disk-fills:  the disk fills up during play: one line, the game goes on,
#                status 2 at the end (where a tmpfs can be mounted).
source "$(dirname "$0")/lib.sh"

case=${1:?a case}
replay_tool=${CHOMPALOT_REPLAY:?the replay tool}

# The recording ends with the line given (a regex) before its end line, and
# replays to the trace, or to the first LINES lines of it.
replays_to_trace() {
    local recording=$1 trace=$2
    "$replay_tool" "$recording" >"$work/replayed.trace" || die "the replay tool refused the recording"
    cmp -s "$work/replayed.trace" "$trace" || {
        diff "$trace" "$work/replayed.trace" | head -n 6 >&2
        die "the replay of the recording differs from the live trace"
    }
}

# PLAY, then a few keys and a click on the watch: events to record.
play_a_little() {
    press_play
    focus "$device"
    xdo key Left sleep 0.2 key Right sleep 0.2 key Control_L
    click_device "$device" "$time_x" "$time_y"
    park_pointer
}

program_child() { pgrep -P "$program_pid" | head -n 1; }

start_display

case $case in
sighup | sigquit)
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    start_program --record ../s.script --trace ../s.trace
    play_a_little
    sleep 1
    kill -"${case#sig}" "$program_pid"
    wait_for_exit 30 || die "$case did not end the program"
    ((exit_status == 0)) || die "$case ended the program with status $exit_status, not 0"
    tail -n 2 "$work/s.script" | head -n 1 | grep -q ' close$' || die "the recording does not end with a close"
    [[ ! -e $work/s.script.part ]] || die "NAME.part stayed"
    replays_to_trace "$work/s.script" "$work/s.trace"
    ;;
x-lost)
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    start_program --record ../s.script --trace ../s.trace
    play_a_little
    sleep 1
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_for_exit 30 || die "the program outlived its display"
    ((exit_status != 0)) || die "a lost display ended the program with status 0"
    tail -n 1 "$work/s.script" | grep -q '^end [0-9]*$' || die "the recording has no end line"
    tail -n 1 "$work/s.trace" | grep -q '^[0-9]* end | ' || die "the trace has no end line"
    replays_to_trace "$work/s.script" "$work/s.trace"
    ;;
head-pipe)
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    (cd "$work/run" && exec timeout -k 5 280 "$program" --record ../s.script --trace /dev/stdout 2>"$work/program.log" |
        head -c 200 >"$work/head.out") &
    pipeline=$!
    program_pid=$pipeline
    play_a_little
    sleep 1
    pid=$(pgrep -f -- "--record ../s.script --trace /dev/stdout" | grep -v "^$pipeline\$" | tail -n 1)
    [[ -n $pid ]] || die "the program is gone"
    kill "$pid"
    wait_for_exit 30 || die "the program did not end"
    grep -q 'stops here' "$work/program.log" || die "no line on the broken pipe: $(cat "$work/program.log")"
    grep -q 'is incomplete' "$work/program.log" || die "the status does not say the trace is incomplete"
    [[ $(wc -c <"$work/head.out") == 200 ]] || die "head got $(wc -c <"$work/head.out") bytes"
    "$replay_tool" "$work/s.script" | head -c 200 | cmp -s - "$work/head.out" ||
        die "what head got is no prefix of the recording's replay"
    tail -n 2 "$work/s.script" | head -n 1 | grep -q ' close$' || die "the recording does not end with a close"
    ;;
kill-9)
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    start_program --record ../s.script --trace ../s.trace
    play_a_little
    # The last input a little over a second before the kill is on disk.
    sleep 2.5
    child=$(program_child)
    kill -KILL "${child:-$program_pid}"
    wait_for_exit 30 || die "the program outlived kill -9"
    part=$work/s.script.part
    [[ -s $part ]] || die "no NAME.part after kill -9"
    # Finished by hand: an unfinished last line dropped, an end line added at the last event.
    [[ $(tail -c 1 "$part") == "" ]] || sed -i '$d' "$part"
    last=$(grep '^at ' "$part" | tail -n 1 | cut -d' ' -f2)
    [[ -n $last ]] || die "NAME.part holds no event: $(cat "$part")"
    echo "end $last" >>"$part"
    "$replay_tool" "$part" >"$work/replayed.trace" || die "the replay tool refused the finished NAME.part"
    head -n -1 "$work/replayed.trace" >"$work/replayed.lines"
    head -c "$(wc -c <"$work/replayed.lines")" "$work/s.trace" | cmp -s - "$work/replayed.lines" ||
        die "the finished NAME.part does not replay to the live trace"
    grep -q "^$last mouse up Puls_Time" "$work/replayed.lines" || die "the last event is not the last input"
    ;;
refusals)
    prepare_run_folder
    seed_store FirstRun=1 HiscoreA=120
    cp "$store_file" "$work/store.before"
    cd "$work" || die "no work folder"
    printf 'at 0 pick 2\nend 10\n' >g.script
    mkdir folder
    mkfifo fifo
    ln -s nowhere dangling
    ln -s "$store_file" settings-link
    refused() {
        local err status
        err=$(cd "$work/run" && timeout 20 "$program" "$@" 2>&1 >/dev/null)
        status=$?
        [[ $status == 2 ]] || die "$* ended with status $status, not 2: $err"
        [[ $(wc -l <<<"$err") == 1 ]] || die "$* printed more than one line: $err"
        say "refused: $err"
    }
    refused --record ../f --trace ../f
    refused --play ../g.script --trace ../g.script
    refused --record ../g.script --trace ../g.script.part
    refused --record "$store_file"
    refused --trace "$store_file"
    refused --trace ../settings-link
    refused --play "$store_file.lock"
    refused --record ../folder
    refused --trace ../folder
    refused --record ../fifo
    refused --trace ../fifo
    refused --play ../fifo
    refused --trace ../dangling
    if [[ $(id -u) == 0 ]] && mknod node c 1 7 2>/dev/null; then
        refused --record ../node
        [[ -c node ]] || die "--record replaced a device node"
    fi
    if [[ $(id -u) == 0 ]] && mkdir full && mount -t tmpfs -o size=16k tmpfs full 2>/dev/null; then
        head -c 16384 /dev/zero >full/filler 2>/dev/null
        refused --record ../full/s.script
        [[ -z $(ls full | grep -v filler) ]] || die "a refused recording left a file on the full disk"
        umount full
    fi
    cmp -s "$store_file" "$work/store.before" || die "a refusal touched the settings file"
    [[ -p fifo && -L dangling && $(cat g.script) == $'at 0 pick 2\nend 10' ]] || die "a refusal touched a file"
    [[ ! -e f && ! -e f.part && ! -e g.script.part ]] || die "a refusal left a file"
    ;;
links)
    prepare_run_folder
    # Whatever would open a link or a document notes it instead.
    mkdir "$work/bin"
    for opener in xdg-open gio kde-open kde-open5 gnome-open sensible-browser x-www-browser xdg-email; do
        printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$opener" "$work/opened" >"$work/bin/$opener"
        chmod +x "$work/bin/$opener"
    done
    export PATH="$work/bin:$PATH"
    {
        echo 'store FirstRun 1'
        for ((i = 0; i < 5000; ++i)); do printf 'at 0 link La_Http\nat 0 link La_Email\n'; done
        echo 'at 0 menu PM_3Readme'
        echo 'end 600000'
    } >"$work/links.script"
    start_program --play ../links.script --trace ../links.trace
    wait_window "$launcher_title" 60 255x337 >/dev/null || die "the launcher did not appear"
    sleep 3
    kill "$program_pid"
    wait_for_exit 20 || die "SIGTERM did not end the playback"
    [[ ! -e $work/opened ]] || die "the playback opened: $(sort "$work/opened" | uniq -c | head -n 3)"
    grep -q ' link La_Http |' "$work/links.trace" || die "the links are not traced"
    ;;
fifo-reader)
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    mkfifo "$work/trace.fifo"
    # Opens the FIFO and never reads.
    sleep 280 <"$work/trace.fifo" &
    reader=$!
    start_program --trace ../trace.fifo
    press_play
    geometry "$device"
    start_x=$win_x
    deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        geometry "$device" || die "the device window is gone"
        drag_to $((win_x + grip_x)) $((win_y + grip_y)) $((win_x + grip_x + 40)) $((win_y + grip_y))
        drag_to $((win_x + grip_x)) $((win_y + grip_y)) $((win_x + grip_x - 40)) $((win_y + grip_y))
    done
    drag_to $((win_x + grip_x)) $((win_y + grip_y)) $((win_x + grip_x + 50)) $((win_y + grip_y))
    geometry "$device"
    ((win_x == start_x + 50)) || die "the last drag did not move the device (at $win_x, not $((start_x + 50)))"
    kill "$program_pid"
    wait_for_exit 20 || die "SIGTERM did not end the program"
    ((exit_status != 0)) || die "a trace that nobody read ended with status 0"
    kill "$reader" 2>/dev/null
    ;;
about)
    # The About box takes the keyboard at its first showing only.
    prepare_run_folder
    printf 'store FirstRun 1\nat 0 pick 2\nat 0 play\nat 1500 menu PM_1About\nat 4000 menu PM_1About\nend 7000\n' \
        >"$work/about.script"
    start_program --play ../about.script
    wait_window "$about_title" 30 >/dev/null || die "the script's About box did not come"
    sleep 0.5
    [[ $(xdo getwindowfocus getwindowname) == "$about_title" ]] || die "the first About box did not take the keyboard"
    device=$(wait_window "$device_title" 10) || die "no device window"
    xdo windowfocus "$device"
    sleep 0.3
    [[ $(xdo getwindowfocus getwindowname) == "$device_title" ]] || die "the device did not take the keyboard"
    sleep 3
    [[ $(xdo getwindowfocus getwindowname) == "$device_title" ]] || die "the second About box took the keyboard"
    wait_for_exit 30 || die "the playback did not end at its end"
    ;;
disk-fills)
    # The disk fills up during play: one line, the game goes on, status 2 at the end.
    [[ $(id -u) == 0 ]] && mkdir "$work/small" && mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null || {
        say "disk-fills: no tmpfs of our own can be mounted here; skipped"
        exit 0
    }
    unmount_then_finish() {
        local status=$?
        if [[ -n $program_pid ]]; then
            kill "$program_pid" 2>/dev/null
            wait "$program_pid" 2>/dev/null
        fi
        umount "$work/small" 2>/dev/null
        (exit "$status")
        finish
    }
    trap unmount_then_finish EXIT
    prepare_run_folder
    seed_store FirstRun=1 SoundMode=2
    start_program --record ../small/s.script
    play_a_little
    head -c 1M /dev/zero >"$work/small/filler" 2>/dev/null
    # Enough moves to need more room than the recording's last page has left.
    for _ in $(seq 20); do
        geometry "$device"
        drag_to $((win_x + grip_x)) $((win_y + grip_y)) $((win_x + grip_x + 8)) $((win_y + grip_y))
    done
    sleep 1.5
    grep -q 'cannot write the recording.*the game goes on' "$work/program.log" ||
        die "no line on the full disk: $(cat "$work/program.log")"
    program_running || die "the program ended at the full disk"
    geometry "$device"
    before=$win_x
    drag_to $((win_x + grip_x)) $((win_y + grip_y)) $((win_x + grip_x - 30)) $((win_y + grip_y))
    geometry "$device"
    ((win_x == before - 30)) || die "the game did not go on after the full disk"
    kill "$program_pid"
    wait_for_exit 30 || die "SIGTERM did not end the program"
    ((exit_status == 2)) || die "a recording that could not be written ended with status $exit_status, not 2"
    [[ $(grep -c 'cannot write the recording' "$work/program.log") == 2 ]] ||
        die "not one line in play and one at the end: $(cat "$work/program.log")"
    ;;
*) die "unknown case $case" ;;
esac
say "$case: as it should be"
