#!/usr/bin/env bash
# Game B in the real window, played from what the screen shows: the figure is
# brought under the enemy's lane and fires until a shot hits, which makes the
# score 10; then it holds fire until the enemy has eaten a tooth away, which
# makes the eye cry and lights the first miss mark, and play goes on with
# three whole teeth. Game B's quicker enemy keeps the wait for a miss short.
source "$(dirname "$0")/lib.sh"

start_display
start_and_play

click_device "$device" "$game_b_x" "$game_b_y"
expect_screen "$device" 5000 "the first Game B press" Im_Time1 '!Im_GameB'
click_device "$device" "$game_b_x" "$game_b_y"
park_pointer
expect_screen "$device" 5000 "the start of Game B" Im_GameB '!Im_GameA' Im_Omino2
focus "$device"
started=$SECONDS

# Aims from each reading: the enemy's lane is the one whose body is lit.
deadline=$((SECONDS + 60))
while :; do
    ((SECONDS < deadline)) || die "no hit within 60 s; last reading:"$'\n'"$reading"
    reading=$(read_screen "$device") || die "cannot read the screen"
    lit=$(line_of lit)
    if [[ $(line_of digits) == "_ _ 1 0 _" ]]; then
        break
    fi
    read_lanes
    if [[ -n $enemy && -n $figure ]]; then
        if ((figure < enemy)); then
            type_keys Right
        elif ((figure > enemy)); then
            type_keys Left
        elif [[ -z $shot ]]; then
            type_keys Control_L
        fi
    fi
    sleep 0.03
done
say "a hit after $((SECONDS - started)) s: the score shows 10"

# Hands off: sooner or later three bites eat one tooth away.
wait_screen "$device" 100000 'Im_Occhio3|Im_Miss1' || die "no miss within 100 s of the hit:"$'\n'"$reading"
if in_list Im_Occhio3 "$(line_of lit)"; then
    lit=$(line_of lit) dark=$(line_of dark) eaten=""
    for lane in 1 2 3; do
        in_list "Im_Dente${lane}A" "$dark" && in_list "Im_Dente${lane}B" "$dark" &&
            in_list "Im_Dente${lane}C" "$dark" && eaten=$lane
    done
    [[ -n $eaten ]] || die "the eye cries but no tooth is eaten away:"$'\n'"$reading"
    in_list Im_Occhio2 "$dark" || die "the eye cries but its pupil is still shown:"$'\n'"$reading"
    say "a miss: the tooth of lane $eaten is eaten away and the eye cries"
fi
expect_screen "$device" 10000 "the end of the first miss" Im_Miss1 '!Im_Miss2' '!Im_Miss3' Im_Occhio2 '!Im_Occhio3' \
    '!Im_Lacrime1' '!Im_Lacrime2' Im_Dente1A Im_Dente1B Im_Dente1C Im_Dente2A Im_Dente2B Im_Dente2C \
    Im_Dente3A Im_Dente3B Im_Dente3C Im_NumPos3=1 Im_NumPos4=0
say "$((SECONDS - started)) s into the game: one miss mark, three whole teeth, the score still 10"
