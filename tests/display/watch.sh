#!/usr/bin/env bash
# The watch leaves the power-on display and shows the local time, by the
# 12-hour rule with AM and PM, either at the first press of Time
# (time-button) or when the start-up timer expires 30 s after PLAY
# (start-up-timer). Each way runs in a time zone of its own, away from UTC by
# hours and minutes, so that neither universal time nor a whole-hour offset
# passes for the local time.
source "$(dirname "$0")/lib.sh"

case ${1:-} in
    time-button) export TZ=NPT-5:45 ;;
    start-up-timer) export TZ=MRQ+9:30 ;;
    *) die "say time-button or start-up-timer" ;;
esac

# What the positions 1 to 4 and the AM or PM indicator show at a moment
# (seconds since the epoch): the hours 0 to 11 show AM and 12 to 23 PM; the
# hour 0 reads 12, 13 to 23 read 1 to 11; the tens of the hour is 1 or blank;
# the minute has two digits.
expected_time() {
    local h m indicator=Im_TimeAM tens=_
    h=$(date -d "@$1" +%-H) m=$(date -d "@$1" +%-M)
    ((h >= 12)) && indicator=Im_TimePM
    ((h == 0)) && h=12
    ((h > 12)) && h=$((h - 12))
    if ((h >= 10)); then
        tens=1
        h=$((h - 10))
    fi
    echo "$tens $h $((m / 10)) $((m % 10)) $indicator"
}

# The screen of mode 1: the Time 1 label, the colon, the time with AM or PM;
# every other segment dark, position 5 blank, every button released. The
# watch may run up to half a second behind the machine's clock before it
# takes the machine's time again, its tick is a second apart, and the minute
# may turn over while the screen is read: any minute from two seconds before
# the reading to its end will do.
expect_local_time() {
    local when=$1 before after t digits indicator p1 p2 p3 p4 lit
    before=$(($(date +%s) - 2))
    expect_screen "$device" 5000 "$when" Im_Time1 Im_TimePP '!Im_GameA' '!Im_Time2' 'Im_TimeAM|Im_TimePM' \
        Im_NumPos5=_ '!Im_Omino2' '!Im_Dente2C'
    after=$(date +%s)
    digits=$(line_of digits)
    lit=$(line_of lit)
    [[ -z $(line_of unclear) ]] || die "$when: unclear segments in"$'\n'"$reading"
    local buttons="Puls_GameA Puls_GameB Puls_Time Puls_Fire Puls_Left Puls_Right"
    for t in "$before" "$after"; do
        read -r p1 p2 p3 p4 indicator <<<"$(expected_time "$t")"
        if [[ $digits == "$p1 $p2 $p3 $p4 _" && $lit == "Im_Time1 Im_TimePP $indicator $buttons" ]]; then
            say "$when: $digits ${indicator#Im_Time} for local $(date -d "@$t" +%H:%M) ($TZ)"
            return 0
        fi
    done
    die "$when: the screen shows"$'\n'"$reading"$'\n'"but the local time ($TZ) is" \
        "$(date -d "@$before" +%H:%M) to $(date -d "@$after" +%H:%M):" \
        "$(expected_time "$before") / $(expected_time "$after")"
}

start_display
start_and_play
expect_screen "$device" 10000 "the power-on display" Im_NumPos1=8 Im_NumPos2=8 Im_NumPos3=8 Im_NumPos4=8 \
    Im_NumPos5=8 Im_GameA Im_Time1 Im_TimeAM Im_TimePM Im_Sparo3D Im_Omino1

case $1 in
    time-button)
        click_device "$device" "$time_x" "$time_y"
        park_pointer
        expect_local_time "at the first Time press"
        ;;
    start-up-timer)
        wait_screen "$device" 60000 '!Im_GameA' || die "the power-on display stays 60 s after PLAY"
        elapsed=$(($(now_ms) - play_clicked_ms))
        ((elapsed >= 29500)) || die "the watch replaced the power-on display $elapsed ms after PLAY, before 30 s"
        say "the power-on display gave way $elapsed ms after PLAY"
        expect_local_time "when the start-up timer expired"
        ;;
esac
