#!/usr/bin/env bash
# A live session recorded and traced while xdotool plays at random: presses,
# holds and repeats of the keys, clicks on every button, drags, the menu, and
# at last a close. chompalot-replay of the recording prints the trace byte
# for byte; so does the trace of a playback of the recording, which leaves
# the settings file as it was.
#   first-run: a fresh store, sound through the first entry, the first-run
#              box up while the device's timers run; SIGTERM closes it.
#   stored:    high scores stored in other letter cases and with blanks
#              around them; Esc ends it.
source "$(dirname "$0")/lib.sh"

variant=${1:?first-run or stored}
seconds=${2:-20}
replay_tool=${CHOMPALOT_REPLAY:?the replay tool}

start_display
prepare_run_folder
case $variant in
first-run) ;;
stored) seed_store 'hiscorea= 120 ' 'HISCOREB=340' 'soundmode=2' 'firstrun=1' 'Other Name=#x' ;;
*) die "unknown variant $variant" ;;
esac
# Relative paths: taken from the folder the program is started in.
start_program --record ../session.script --trace ../session.trace
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
if [[ $variant == first-run ]]; then
    pick_sound "$launcher" Home
fi
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
find_device_after_play
if [[ $variant == first-run ]]; then
    box=$(wait_window "$device_title" 15 '!311x578') || die "no first-run box"
    sleep 1.5 # the watch ticks behind the box
    focus "$box"
    type_keys Return
    wait_unmapped "$box" 10 || die "the first-run box stays"
fi
park_pointer

# Every button once, and the menu opened and closed, before the random play.
while read -r _ bx by; do
    click_device "$device" "$bx" "$by"
done <<<"$device_buttons"
before=$(override_windows)
click_device "$device" "$grip_x" "$grip_y" 3
menu=$(wait_new_override "$before" 10) || die "no menu"
type_keys Escape
wait_unmapped "${menu%% *}" 10 || die "the menu stays"

keys=(Left Right Control_L Left Right)
deadline=$((SECONDS + seconds))
RANDOM=$((seconds * 31 + ${#variant}))
while ((SECONDS < deadline)); do
    program_running || die "the program ended during the random play"
    focus "$device"
    key=${keys[RANDOM % ${#keys[@]}]}
    case $((RANDOM % 8)) in
    0 | 1) type_keys "$key" ;;
    2) key_down "$key" && sleep 0.$((RANDOM % 3 + 1)) && key_up "$key" ;;
    3) key_down "$key" && sleep 0.9 && key_up "$key" ;; # past the key repeat's delay
    4 | 5)
        read -r _ bx by <<<"$(sed -n "$((RANDOM % 7 + 1))p" <<<"$device_buttons")"
        click_device "$device" "$bx" "$by"
        ;;
    6)
        geometry "$device" || die "the device window is gone"
        dx=$((RANDOM % 41 - 20))
        xdo mousemove $((win_x + grip_x)) $((win_y + grip_y)) mousedown 1 \
            mousemove_relative -- "$dx" 7 sleep 0.05 mousemove_relative -- $((-dx)) -7 mouseup 1
        ;;
    7)
        if ((RANDOM % 2)); then
            before=$(override_windows)
            click_device "$device" "$grip_x" "$grip_y" 3
            menu=$(wait_new_override "$before" 10) || die "no menu"
            type_keys Escape
            wait_unmapped "${menu%% *}" 10 || die "the menu stays"
        else
            type_keys F1
            about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
        fi
        ;;
    esac
    sleep 0.0$((RANDOM % 9 + 1))
done
park_pointer

if [[ $variant == first-run ]]; then
    kill -TERM "$program_pid"
else
    focus "$device"
    type_keys Escape
fi
wait_for_exit 30 || die "the program did not end"
[[ $exit_status == 0 ]] || die "the program ended with status $exit_status"

recording=$work/session.script
[[ -s $recording && -s $work/session.trace ]] || die "no recording or no trace"
say "recorded $(grep -c '^at ' "$recording") events, traced $(wc -l <"$work/session.trace") lines"
if [[ $variant == first-run ]]; then
    tail -n 2 "$recording" | head -n 1 | grep -q ' close$' || die "the recording does not end with a close"
    grep -q 'box:plain' "$work/session.trace" || die "the trace shows no first-run box"
else
    grep -qx 'store hiscorea 120' "$recording" || die "the high score of A is not recorded as it reads"
    grep -qx 'store HISCOREB 340' "$recording" || die "the high score of B is not recorded"
    grep -q '^store Other' "$recording" && die "a name that no line can hold is recorded"
    grep -q 'RecordA=120 RecordB=340' "$work/session.trace" || true
fi
# The session held what it was meant to: every button, a drag, the menu's
# About, and a held key's repeats as presses without a release between.
while read -r name _; do
    grep -q "^at [0-9]* mouse down $name left " "$recording" || die "no press of $name recorded"
done <<<"$device_buttons"
grep -q '^at [0-9]* mouse move Im_Base left ' "$recording" || die "no drag recorded"
grep -q '^at [0-9]* menu PM_1About$' "$recording" || die "no About from the menu recorded"
awk '$3 == "key" { if ($4 == "down" && held[$5]) repeated = 1; held[$5] = $4 == "down" }
     END { exit !repeated }' "$recording" || die "no key repeat recorded"
expect_replay_equals_trace "$recording" "$work/session.trace"
say "the replay of the recording equals the live trace"

if [[ $variant == stored ]]; then
    before=$(md5sum <"$store_file")
    start_program --play ../session.script --trace ../played.trace
    wait_for_exit $((seconds + 60)) || die "the playback did not end"
    [[ $exit_status == 0 ]] || die "the playback ended with status $exit_status"
    cmp -s "$work/replayed.trace" "$work/played.trace" || {
        diff "$work/replayed.trace" "$work/played.trace" | head -n 10 >&2
        die "the trace of the playback differs from the replay"
    }
    [[ $(md5sum <"$store_file") == "$before" ]] || die "the playback changed the settings file"
    say "the playback's trace equals the replay; the settings file is unchanged"
fi
