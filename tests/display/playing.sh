#!/usr/bin/env bash
# Game A in the real window, driven by X key events: the start shows the high
# score, the figure and the tongue in the middle lane and three whole teeth;
# once the score is cleared the arrow keys move the figure one lane a press
# (a held key, which the X server repeats, moves it once) with the keys'
# pressed looks, and Ctrl fires a shot up the figure's lane.
source "$(dirname "$0")/lib.sh"

start_display
start_and_play HiscoreA=120

# At the power-on display the first press of Game A only shows the watch.
click_device "$device" "$game_a_x" "$game_a_y"
expect_screen "$device" 5000 "the first Game A press" Im_Time1 '!Im_GameA' '!Im_Omino2'
click_device "$device" "$game_a_x" "$game_a_y"
park_pointer
teeth=(Im_Dente1A Im_Dente1B Im_Dente1C Im_Dente2A Im_Dente2B Im_Dente2C Im_Dente3A Im_Dente3B Im_Dente3C)
expect_screen "$device" 5000 "the start of Game A" Im_GameA '!Im_GameB' Im_Nota '!Im_Time1' '!Im_TimePP' \
    Im_NumPos1=_ Im_NumPos2=1 Im_NumPos3=2 Im_NumPos4=0 Im_NumPos5=_ \
    Im_Omino2 '!Im_Omino1' '!Im_Omino3' Im_Lingua2 '!Im_Lingua1' '!Im_Lingua3' "${teeth[@]}" \
    Im_Occhio1 Im_Occhio2 '!Im_Nemico1A' '!Im_Nemico2A' '!Im_Nemico3A' '!Im_Miss1'
say "Game A started: high score 120, figure and tongue in lane 2"
expect_screen "$device" 8000 "the start sequence's first step" Im_NumPos2=_ Im_NumPos3=_ Im_NumPos4=0
say "score cleared to 0"

focus "$device"
key_down Left
expect_screen "$device" 3000 "Left held" Im_Omino1 '!Im_Omino2' '!Puls_Left'
key_up Left
expect_screen "$device" 3000 "Left released" Im_Omino1 Puls_Left
say "Left: lane 1, with the key's pressed look"

key_down Right
expect_screen "$device" 3000 "Right held" Im_Omino2 '!Im_Omino1' '!Puls_Right'
# Long enough for the X server to repeat the key many times.
sleep 1.5
wait_screen "$device" 1000 Im_Omino2 '!Im_Omino3' '!Im_Omino1' ||
    die "a held Right moved the figure more than one lane:"$'\n'"$reading"
key_up Right
expect_screen "$device" 3000 "Right released" Im_Omino2 Puls_Right
type_keys Right
expect_screen "$device" 3000 "Right again" Im_Omino3 '!Im_Omino2' '!Im_Omino1'
say "Right held: one lane; Right again: lane 3"

# A shot lights one step of the figure's lane, never another lane's; should
# the tongue swallow it, its first step still shows.
lane3='Im_Sparo3A|Im_Sparo3B|Im_Sparo3C|Im_Sparo3D'
others=('!Im_Sparo1A' '!Im_Sparo1B' '!Im_Sparo1C' '!Im_Sparo1D' '!Im_Sparo2A' '!Im_Sparo2B' '!Im_Sparo2C' '!Im_Sparo2D')
for attempt in 1 2 3 4 5; do
    type_keys Control_L
    if wait_screen "$device" 2000 "$lane3" "${others[@]}"; then
        say "Ctrl: a shot in lane 3 ($(line_of lit | grep -o 'Im_Sparo3.' | tr '\n' ' '))"
        exit 0
    fi
    say "attempt $attempt: no shot seen"
done
die "Ctrl fired no shot that the screen showed:"$'\n'"$reading"
