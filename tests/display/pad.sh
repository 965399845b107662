#!/usr/bin/env bash
# A game played with a pad alone, through the tests' virtual pads (SDL's
# virtual joysticks inside the program, driven through CHOMPALOT_TEST_PADS):
# Back is Game B, the D-pad and the stick move, South fires until a hit, Start
# and North press Game A and Time; a second pad plays too, and one that goes while a
# button is held leaves nothing held. The game is played on to its end after
# the third miss, whose screen stays until North shows the time. The recording replays byte for byte to
# the live trace, which tells nothing of the pads, and SIGTERM still ends the
# program as it did before SDL was open. Without a pad and without
# the aid, SDL is never loaded: neither at the launcher nor after PLAY.
source "$(dirname "$0")/lib.sh"

replay_tool=${CHOMPALOT_REPLAY:?the replay tool}
pads=$work/pads
mkfifo "$pads" || die "cannot make the pads' FIFO"
# The program keeps the FIFO open from PLAY on, so a write never waits long.
pad() { timeout 10 bash -c 'printf "%s\n" "$2" >"$1"' _ "$pads" "$*" || die "the program does not read its pads"; }

sdl_loaded() {
    local pid
    pid=$(pgrep -P "$program_pid" -x chompalot) || die "the program's process is not found"
    grep -q 'libSDL2' "/proc/$pid/maps"
}

start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
start_program
launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
sdl_loaded && die "SDL is loaded at the launcher"
press_play
sleep 0.5
if ! grep -qE 'Handlers=.*\<js[0-9]' /proc/bus/input/devices 2>/dev/null; then
    sdl_loaded && die "SDL is loaded after PLAY without a pad"
    say "no pad: SDL is loaded neither at the launcher nor after PLAY"
fi
focus "$device"
type_keys Escape
wait_for_exit 30 || die "the program did not end"

export CHOMPALOT_TEST_PADS=$pads
seed_store FirstRun=1 SoundMode=2 HiscoreB=340
start_program --record ../session.script --trace ../session.trace
press_play
focus "$device"

pad attach
pad press 0 Back
expect_screen "$device" 5000 "Back held: Game B pressed" Im_Time1 '!Puls_GameB'
pad release 0 Back
expect_screen "$device" 5000 "Back released" Puls_GameB
pad press 0 Back
pad release 0 Back
expect_screen "$device" 5000 "the start of Game B, its high score first" Im_GameB Im_Omino2 '!Im_Omino1' '!Im_Omino3' Im_NumPos3=4
expect_screen "$device" 8000 "the start sequence's first step" Im_NumPos2=_ Im_NumPos3=_ Im_NumPos4=0
say "Back: the watch, then Game B"

pad press 0 DPadLeft
expect_screen "$device" 3000 "D-pad left held" Im_Omino1 '!Puls_Left'
sleep 1 # a held pad button does not repeat
wait_screen "$device" 500 Im_Omino1 '!Puls_Left' || die "a held D-pad left did more than one move: $reading"
pad release 0 DPadLeft
expect_screen "$device" 3000 "D-pad left released" Im_Omino1 Puls_Left
pad stick 0 32767
expect_screen "$device" 3000 "the stick pushed right" Im_Omino2 '!Puls_Right'
pad stick 0 12000
sleep 0.3
wait_screen "$device" 500 '!Puls_Right' || die "the stick let go above 30 % of its travel"
pad stick 0 0
expect_screen "$device" 3000 "the stick back" Puls_Right
say "D-pad and stick: one lane a push"

pad attach
pad press 1 DPadRight
expect_screen "$device" 3000 "the second pad's D-pad right" Im_Omino3 '!Puls_Right'
pad release 1 DPadRight
expect_screen "$device" 3000 "the second pad's D-pad right released" Puls_Right
pad press 1 DPadLeft
expect_screen "$device" 3000 "the second pad's D-pad left held" Im_Omino2 '!Puls_Left'
pad detach 1
expect_screen "$device" 3000 "the second pad gone while held" Puls_Left
say "a second pad plays; one gone mid-press leaves nothing held"

# Aims from each reading with the D-pad and fires with South until a hit
# makes the score 10: the enemy's lane is the one whose body is lit.
deadline=$((SECONDS + 60))
while :; do
    ((SECONDS < deadline)) || die "no hit within 60 s; last reading:"$'\n'"$reading"
    reading=$(read_screen "$device") || die "cannot read the screen"
    [[ $(line_of digits) == "_ _ 1 0 _" ]] && break
    lit=$(line_of lit)
    read_lanes
    if [[ -n $enemy && -n $figure ]]; then
        if ((figure < enemy)); then
            pad press 0 DPadRight
            pad release 0 DPadRight
        elif ((figure > enemy)); then
            pad press 0 DPadLeft
            pad release 0 DPadLeft
        elif [[ -z $shot ]]; then
            pad press 0 South
            pad release 0 South
        fi
    fi
    sleep 0.03
done
say "D-pad and South: a hit, the score shows 10"
# Start and North during the game: their buttons' pressed look, nothing else.
for button in Start North; do
    pad press 0 "$button"
    sleep 0.2
    pad release 0 "$button"
done

# Played on to the end with the pad: the figure keeps out of the enemy's lane,
# by the D-pad and the stick in turn, and South fires into the other lanes
# every 2 s (an enemy that moves into a shot's lane is hit, which only adds
# to the score and, with each hit's pause, to the game's length), until the
# third bite through a tooth lights the third miss mark.
stick=0
dodge_by_pad() {
    local push=32767
    [[ $1 == Left ]] && push=-32767
    if ((stick ^= 1)); then
        pad stick 0 "$push"
        sleep 0.1
        pad stick 0 0
    else
        pad press 0 "DPad$1"
        pad release 0 "DPad$1"
    fi
}
fire_by_pad() {
    pad press 0 South
    pad release 0 South
}
play_to_third_miss 200 dodge_by_pad fire_by_pad
points=$(cut -d' ' -f1-4 <<<"$score" | tr -d ' _')
say "the third miss at $points points"
expect_game_over Im_GameB "$score"
say "game over: three miss marks, the tooth of lane $eaten eaten away, the score kept"
pad press 0 North
pad release 0 North
expect_screen "$device" 3000 "Time after the game's end" Im_Time1 Im_TimePP '!Im_GameB' '!Im_Miss1' '!Im_Miss3' \
    '!Im_Omino1' '!Im_Omino2' '!Im_Omino3'
say "North after the game's end: the time of day"
pad detach 0
sleep 0.3

# SIGTERM still closes the program and writes the recording: SDL's
# game-controller part did not take the signal for itself.
kill -TERM "$program_pid"
wait_for_exit 30 || die "the program did not end"
[[ $exit_status == 0 ]] || die "the program ended with status $exit_status"

recording=$work/session.script
for line in 'mouse down Puls_GameA left 16 7' 'mouse up Puls_GameA left 16 7' 'mouse down Puls_GameB left 16 7' \
    'mouse down Puls_Time left 16 7' 'key down 37' 'key up 39' 'key down 17'; do
    grep -q "^at [0-9]* $line\$" "$recording" || die "no '$line' recorded"
done
expect_replay_equals_trace "$recording" "$work/session.trace"
say "the replay of the recording equals the live trace"
# The high score is written only when the game's score beats it.
((10#$points > 340)) && best=$((10#$points)) || best=340
[[ $(stored_value HiscoreB) == "$best" ]] || die "the stored Game B high score is '$(stored_value HiscoreB)', not $best"
say "the stored Game B high score is $best"
