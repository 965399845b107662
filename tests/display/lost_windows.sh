#!/usr/bin/env bash
# Windows that another client destroys, and a manager that never shows the
# device.
#   destroyed-launcher: the launcher destroyed (xdotool windowclose) ends the
#                       program as Exit does: status 0, `menu PM_10Exit` last
#                       in the recording, which replays to the live trace.
#   destroyed-about:    the About box destroyed comes back, made anew, at the
#                       next F1, and Esc closes it; the program goes on.
#   never-mapped:       under a stub manager that maps every window but the
#                       device, the program ends through its close step 3 s
#                       after PLAY with status 0 and one line on standard
#                       error.
source "$(dirname "$0")/lib.sh"

case=${1:?destroyed-launcher, destroyed-about or never-mapped}
start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
case $case in
destroyed-launcher)
    start_program --record ../session.script --trace ../session.trace
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "the launcher did not appear"
    xdo windowclose "$launcher"
    wait_for_exit 30 || die "the program is still running 30 s after its launcher was destroyed"
    [[ $exit_status == 0 ]] || die "after its launcher was destroyed the program exited with status $exit_status"
    tail -n 2 "$work/session.script" | head -n 1 | grep -q ' menu PM_10Exit$' ||
        die "the recording does not end with Exit: $(tail -n 2 "$work/session.script")"
    expect_replay_equals_trace "$work/session.script" "$work/session.trace"
    say "the destroyed launcher ends the program as Exit does"
    ;;
destroyed-about)
    start_program
    press_play
    focus "$device"
    type_keys F1
    about=$(wait_window "$about_title" 15) || die "F1 showed no About box"
    xdo windowclose "$about"
    sleep 0.5
    program_running || die "the program ended when its About box was destroyed"
    focus "$device"
    type_keys F1
    again=$(wait_window "$about_title" 15) || die "after its destruction F1 shows no About box"
    [[ $again != "$about" ]] || die "F1 shows the destroyed About box's window"
    focus "$again"
    type_keys Escape
    wait_unmapped "$again" 10 || die "Esc did not close the new About box"
    focus "$device"
    type_keys Escape
    wait_for_exit 30 || die "Esc did not end the program"
    say "a destroyed About box is made anew at the next F1"
    ;;
never-mapped)
    [[ -z $window_manager ]] || die "never-mapped brings its own manager"
    coproc stub { exec timeout 280 "$probe" stubmanager "$device_title"; }
    read -r -t 10 ready <&"${stub[0]}"
    [[ $ready == ready ]] || die "the stub manager did not start"
    start_program
    launcher=$(wait_window "$launcher_title" 60 255x337) || die "the stub manager did not map the launcher"
    geometry "$launcher"
    click_at $((win_x + play_x)) $((win_y + play_y))
    played=$SECONDS
    wait_for_exit 15 || die "the program is still running 15 s after PLAY with its device never shown"
    kill "$stub_PID" 2>/dev/null
    [[ $exit_status == 0 ]] || die "the program exited with status $exit_status"
    ((SECONDS - played >= 2)) || die "the program ended before 3 s had passed"
    lines=$(grep -c 'did not show the device window' "$work/program.log")
    ((lines == 1)) || die "the program said so in $lines lines:"$'\n'"$(cat "$work/program.log")"
    [[ $(stored_value SoundMode) == 2 ]] || die "the close step lost SoundMode: $(stored_value SoundMode)"
    say "never shown, the device ends the program 3 s after PLAY: $(grep 'did not show' "$work/program.log")"
    ;;
*) die "no such case: $case" ;;
esac
