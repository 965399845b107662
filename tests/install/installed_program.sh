#!/usr/bin/env bash
# The installed command, given in a folder that holds no sounds: "Windows MM"
# and PLAY load the samples (no error box, the device comes up), and Game A
# plays the start sound, which SDL's disk driver records in its file.
# CHOMPALOT_PROGRAM is the installed command; with CHOMPALOT_DESKTOP_ENTRY
# the program is first started through that desktop entry instead.
export CHOMPALOT_RUN_FOLDER=unused
source "$(dirname "$0")/../display/lib.sh"

mix=$work/mix.raw
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$mix

# Bytes of the mix from byte FROM (1-based) to TO that are not silence.
loud_bytes() { head -c "$2" "$mix" | tail -c +"$1" | tr -d '\0' | wc -c; }

mix_size() { stat -c %s "$mix" 2>/dev/null || echo 0; }

# Waits until the disk driver has written BYTES.
wait_mix() {
    local deadline=$((SECONDS + 20))
    until (($(mix_size) >= $1)); do
        ((SECONDS < deadline)) || die "the mix stopped at $(mix_size) bytes, short of $1"
        sleep 0.05
    done
}

start_display
mkdir -p "$work/elsewhere"
seed_store FirstRun=1 SoundMode=0
if [[ -n ${CHOMPALOT_DESKTOP_ENTRY:-} ]]; then
    # As a desktop starts it: the entry's Exec= in its Path=. The program is
    # then no child of ours; its windows tell its process.
    (cd "$work/elsewhere" && exec timeout -k 5 60 gio launch "$CHOMPALOT_DESKTOP_ENTRY") >"$work/program.log" 2>&1 ||
        die "gio launch refused the desktop entry"
    # wait_window gives up when its own child has ended, which here is gio.
    launcher=""
    for _ in $(seq 600); do
        launcher=$(find_windows "$launcher_title" | head -n 1)
        [[ -n $launcher ]] && geometry "$launcher" && [[ ${win_w}x$win_h == 255x337 ]] && break
        launcher=""
        sleep 0.1
    done
    [[ -n $launcher ]] || die "the launcher did not appear from the desktop entry"
    program_pid=$(xprop -id "$launcher" _NET_WM_PID | sed -n 's/.* = //p')
    [[ -n $program_pid ]] || die "the launcher names no process"
    say "the desktop entry started the program"
else
    (cd "$work/elsewhere" && exec timeout -k 5 280 "$program") >"$work/program.log" 2>&1 &
    program_pid=$!
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
fi
geometry "$launcher"
click_at $((win_x + play_x)) $((win_y + play_y))
# Either the device comes to the top of the screen, centred, or the samples
# did not load and the error box shows.
deadline=$((SECONDS + 30))
device=""
until [[ -n $device ]]; do
    [[ -z $(find_windows "Error") ]] || die "PLAY showed the error box: the samples did not load"
    ((SECONDS < deadline)) || die "after PLAY the device did not come to 356,0"
    for id in $(find_windows "$device_title"); do
        geometry "$id" && [[ ${win_w}x$win_h == 311x578 && $win_x == 356 && $win_y == 0 ]] && device=$id
    done
    sleep 0.1
done
[[ $(stored_value SoundMode) == 0 ]] || die "PLAY stored SoundMode $(stored_value SoundMode), not 0"
say "PLAY with sound: the device is up, no error box"
park_pointer

# The first press of Game A leaves the power-on display for the watch and
# plays nothing; the second starts the game.
click_device "$device" "$game_a_x" "$game_a_y"
expect_screen "$device" 5000 "the first Game A press" Im_Time1 '!Im_GameA'
wait_mix 16384
before=$(mix_size)
(($(loud_bytes 1 "$before") == 0)) || die "the mix was not silent before the game started"
click_device "$device" "$game_a_x" "$game_a_y"
expect_screen "$device" 5000 "the start of Game A" Im_GameA Im_Nota
# The start sound lasts about half a second: well past it, and past what
# was still in the driver's buffers when the size was taken.
wait_mix $((before + 22050 * 2 * 2 * 2))
loud=$(loud_bytes $((before + 1)) "$(mix_size)")
((loud > 0)) || die "no sound reached the mix after Game A"
say "Game A: $loud bytes of the start sound in the mix"

# Files named on the command line are taken from the folder the command was
# given in, not from the run folder it starts the program in.
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
program_pid=""
printf 'store FirstRun 1\nat 0 pick 2\nat 0 play\nend 500\n' >"$work/elsewhere/short.script"
(cd "$work/elsewhere" && timeout -k 5 60 "$program" --play short.script --trace short.trace) >"$work/program.log" 2>&1 ||
    die "the installed command did not play a script named from where it was given"
grep -q '^500 end | ' "$work/elsewhere/short.trace" || die "the trace is not where the command was given"
say "--play and --trace take their files from the folder the command was given in"
