#!/usr/bin/env bash
# Keys of the player's own, pressed through XTest: a stored "Controls" puts
# Fire on Space, Left on J, Right on L and Game A on G; Game A is played with
# them, and Ctrl and the Left arrow, now without a role, do nothing. The
# menu's "Controls…" dialog moves Fire to K, which is stored and in force at
# once, and read back at the next start; at zoom 2 the dialog is twice as
# large. At that next start the launcher is left with Return alone, and a
# whole game is played with the player's keys on to its end. Each recording
# replays byte for byte to its live trace and holds the device's own keys,
# never the keys pressed.
source "$(dirname "$0")/lib.sh"

replay_tool=${CHOMPALOT_REPLAY:?the replay tool}

replays_to_trace() {
    "$replay_tool" "$work/$1.script" >"$work/$1.replayed" || die "the replay tool refused the recording $1"
    if ! cmp -s "$work/$1.replayed" "$work/$1.trace"; then
        cp "$work/$1.script" "$work/$1.trace" "$work/$1.replayed" "$work/shots/" 2>/dev/null
        diff "$work/$1.trace" "$work/$1.replayed" | head -n 10 >&2
        die "the replay of the recording $1 differs from the live trace"
    fi
}

# Fires with KEY until a shot shows in LANE.
fire_in_lane() {
    local key=$1 lane=$2 attempt
    for attempt in 1 2 3 4 5 6; do
        focus "$device"
        type_keys "$key"
        wait_screen "$device" 2000 "Im_Sparo${lane}A|Im_Sparo${lane}B|Im_Sparo${lane}C|Im_Sparo${lane}D" && return 0
    done
    die "$key fired no shot in lane $lane: $reading"
}

# Opens the device's menu and its last item, "Controls…"; sets $dialog.
open_controls() {
    local before menu
    before=$(override_windows)
    click_device "$device" "$grip_x" "$grip_y" 3
    menu=$(wait_new_override "$before" 10) || die "no menu"
    type_keys Up Return
    wait_unmapped "${menu%% *}" 10 || die "the menu stays"
    dialog=$(wait_window Controls 15) || die "the menu's last item showed no Controls dialog"
    focus "$dialog"
}

# Tall enough for zoom 2 to fit (1156 rows of device).
start_display 1024x1280
prepare_run_folder
seed_store FirstRun=1 SoundMode=2 HiscoreA=120 'Controls=Fire=Space,South; Left=J,DPadLeft; Right=L,DPadRight; GameA=G,Start'
start_program --record ../first.script --trace ../first.trace
press_play
focus "$device"

type_keys g
expect_screen "$device" 5000 "G: the watch" Im_Time1
type_keys g
# The high score first, then the score cleared: the controls are live.
expect_screen "$device" 5000 "G again: Game A" Im_GameA Im_Omino2 Im_NumPos3=2
expect_screen "$device" 8000 "the start sequence's first step" Im_NumPos2=_ Im_NumPos3=_ Im_NumPos4=0
type_keys j
expect_screen "$device" 3000 "J: left" Im_Omino1 '!Im_Omino2'
type_keys Left Control_L
sleep 0.5
wait_screen "$device" 500 Im_Omino1 Puls_Left Puls_Fire '!Im_Sparo1A' || die "the Left arrow or Ctrl did something: $reading"
type_keys l
expect_screen "$device" 3000 "L: right" Im_Omino2 '!Im_Omino1'
fire_in_lane space 2
say "G, J, L and Space play; the Left arrow and Ctrl do nothing"

open_controls
geometry "$dialog"
one_w=$win_w one_h=$win_h
# Left is the current row: Fire is two below.
type_keys Down Down Return k
deadline=$((SECONDS + 10))
until [[ $(stored_value Controls) == *'Fire=K,South'* ]]; do
    ((SECONDS < deadline)) || die "the dialog stored no Fire on K: $(stored_value Controls)"
    sleep 0.1
done
type_keys Escape
wait_unmapped "$dialog" 10 || die "Esc does not close the Controls dialog"
fire_in_lane k 2
say "the dialog moved Fire to K, stored and in force at once"

focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program did not end"
replays_to_trace first
for line in 'key down 37' 'key down 39' 'key down 17' 'key down 0' 'mouse down Puls_GameA left 16 7' 'key down 71'; do
    grep -q "^at [0-9]* $line\$" "$work/first.script" || die "no '$line' recorded"
done
for code in 74 75 76 32; do
    grep -q "^at [0-9]* key down $code\$" "$work/first.script" && die "the key of code $code was recorded as itself"
done
say "the first recording replays to its trace"

# The next start reads the stored choice, and the launcher takes Return.
start_program --record ../second.script --trace ../second.trace
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
focus "$launcher"
type_keys Return
find_device_after_play
park_pointer
focus "$device"
type_keys g
expect_screen "$device" 5000 "G: the watch" Im_Time1
type_keys g
expect_screen "$device" 5000 "Game A at the next start" Im_GameA Im_NumPos3=2
expect_screen "$device" 8000 "the score cleared" Im_NumPos2=_ Im_NumPos3=_ Im_NumPos4=0
fire_in_lane k 2

# Played on to the end with the player's keys: the figure keeps out of the
# enemy's lane by J and L, and K fires into the other lanes every 2 s at
# most, until the third bite through a tooth lights the third miss mark.
dodge_by_keys() { if [[ $1 == Right ]]; then type_keys l; else type_keys j; fi; }
fire_by_key() { type_keys k; }
play_to_third_miss 400 dodge_by_keys fire_by_key
say "the third miss at $(cut -d' ' -f1-4 <<<"$score" | tr -d ' _') points"
expect_game_over Im_GameA "$score"
say "J, L and K played on to game over: the tooth of lane $eaten eaten away, the score kept"

focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program did not end"
grep -q "^store Controls .*Fire=K,South" "$work/second.script" || die "the recording's start holds no stored Controls"
replays_to_trace second
say "K still fires at the next start; its recording replays to its trace"

# At zoom 2 the dialog is drawn twice as large.
start_program --zoom 2
launcher=$(wait_window "$launcher_title" 60 510x674) || die "no launcher at zoom 2"
focus "$launcher"
type_keys Return
device=$(wait_window "$device_title" 30 622x1156) || die "Return on the launcher brought no device at zoom 2"
park_pointer
geometry "$device"
before=$(override_windows)
click_at $((win_x + grip_x * 2)) $((win_y + grip_y * 2)) 3
menu=$(wait_new_override "$before" 10) || die "no menu at zoom 2"
type_keys Up Return
dialog=$(wait_window Controls 15) || die "no Controls dialog at zoom 2"
geometry "$dialog"
((win_w >= one_w * 3 / 2 && win_h >= one_h * 3 / 2)) ||
    die "the dialog is ${win_w}x$win_h at zoom 2 and ${one_w}x$one_h at zoom 1"
say "the dialog is ${one_w}x$one_h at 1x and ${win_w}x$win_h at 2x"
focus "$dialog"
type_keys Escape
wait_unmapped "$dialog" 10 || die "Esc does not close the Controls dialog at zoom 2"
focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program did not end"
