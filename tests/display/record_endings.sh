#!/usr/bin/env bash
# A recording is whole however the program ends, and replays to the trace:
#   failed-play: PLAY without Start.wav; the error box, once dismissed, ends
#                it; the recording names the missing sound.
#   sigint:      SIGINT while the launcher waits: a close request.
#   sigterm:     SIGTERM while the first-run box is up: a close request too.
#   zoomed:      at zoom 2 on a 1920 × 1200 screen, a game of A started with
#                the mouse and played with the keys, then Esc: the logic
#                sees a screen half as wide and the pointer in its own pixels.
source "$(dirname "$0")/lib.sh"

ending=${1:?failed-play, sigint or sigterm}
replay_tool=${CHOMPALOT_REPLAY:?the replay tool}

if [[ $ending == zoomed ]]; then
    start_display 1920x1200
else
    start_display
fi
prepare_run_folder
case $ending in
failed-play)
    rm "$work/run/SOUND/Start.wav"
    seed_store FirstRun=1
    ;;
sigint) seed_store SoundMode=2 ;;
sigterm) ;;
zoomed) seed_store FirstRun=1 SoundMode=2 ;;
*) die "unknown ending $ending" ;;
esac
zoom=1
[[ $ending == zoomed ]] && zoom=2
start_program --zoom "$zoom" --record ../session.script --trace ../session.trace
launcher=$(wait_window "$launcher_title" 60 $((255 * zoom))x$((337 * zoom))) || die "the launcher did not appear"
case $ending in
failed-play)
    pick_sound "$launcher" Home
    geometry "$launcher"
    click_at $((win_x + play_x)) $((win_y + play_y))
    box=$(wait_window "Error" 30) || die "PLAY without Start.wav showed no error box"
    sleep 1
    focus "$box"
    type_keys Return
    ;;
sigint)
    sleep 1.5
    kill -INT "$program_pid"
    ;;
sigterm)
    pick_sound "$launcher" End
    geometry "$launcher"
    click_at $((win_x + play_x)) $((win_y + play_y))
    wait_window "$device_title" 15 '!311x578' >/dev/null || die "no first-run box"
    sleep 1.5 # the watch's start-up ticks behind the box
    kill -TERM "$program_pid"
    ;;
zoomed)
    geometry "$launcher"
    click_at $((win_x + play_x * 2)) $((win_y + play_y * 2))
    device=$(wait_window "$device_title" 30 622x1156) || die "no device window at zoom 2"
    park_pointer
    for press in 1 2; do
        click_device "$device" $((game_a_x * 2)) $((game_a_y * 2))
        sleep 0.5
    done
    focus "$device"
    sleep 3.2
    type_keys Left && sleep 0.3 && type_keys Control_L && sleep 0.3 && type_keys Right && sleep 0.5
    type_keys Escape
    ;;
esac
wait_for_exit 30 || die "the program did not end"
((exit_status < 124)) || die "the program did not end by itself (status $exit_status)"

recording=$work/session.script
[[ -s $recording ]] || die "no recording"
case $ending in
failed-play)
    grep -qx 'nosample Start' "$recording" || die "the recording does not name the missing sound"
    grep -q 'box:error:' "$work/session.trace" || die "the trace shows no error box"
    ;;
zoomed)
    grep -qx 'screen 960' "$recording" || die "at zoom 2 the logic's screen is not 960 wide"
    # The middle of Game A, at 130,251 of the device (114,244 its corner).
    grep -q '^at [0-9]* mouse down Puls_GameA left 16 7$' "$recording" ||
        die "the press of Game A is not in the device's own pixels: $(grep "mouse down" "$recording" | head -n 3)"
    grep -q '^at [0-9]* key down 17$' "$recording" || die "no Ctrl recorded"
    ;;
*)
    tail -n 2 "$recording" | head -n 1 | grep -q ' close$' || die "the recording does not end with a close"
    ;;
esac
"$replay_tool" "$recording" >"$work/replayed.trace" || die "the replay tool refused the recording"
if ! cmp -s "$work/replayed.trace" "$work/session.trace"; then
    diff "$work/session.trace" "$work/replayed.trace" | head -n 10 >&2
    die "the replay of the recording differs from the live trace"
fi
say "$ending: the recording is whole and replays to the live trace"
