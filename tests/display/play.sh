#!/usr/bin/env bash
# A hand-written script played in the window: the watch shows the script's
# clock on the screen as the trace says, the trace equals the replay's (also
# zoomed) and the settings file is left as it was. Before that, the refusals that come
# before any window opens: a recording into a folder that takes no file, and
# a script that is missing, unreadable or bad (the replay tool's own line).
source "$(dirname "$0")/lib.sh"

replay_tool=${CHOMPALOT_REPLAY:?the replay tool}

# Refused without a display: nothing is opened before the arguments are read.
refused() {
    local expected=$1
    shift
    local err status
    err=$(env -u DISPLAY "$program" "$@" 2>&1 >/dev/null)
    status=$?
    [[ $status == 2 ]] || die "$* ended with status $status, not 2"
    [[ $(wc -l <<<"$err") == 1 ]] || die "$* printed more than one line: $err"
    [[ -z $expected || $err == "$expected" ]] || die "$* printed '$err', not '$expected'"
    say "refused: $err"
}

# The same line as the replay tool, for the same file.
refused_as_replay() {
    local expected
    expected=$("$replay_tool" "$1" 2>&1 >/dev/null)
    [[ -n $expected ]] || die "the replay tool takes $1"
    refused "$expected" --play "$1"
}

cd "$work" || die "no work folder"
refused_as_replay missing.script
printf 'at 0 pick 2\nat 5 fly away\nend 10\n' >bad.script
refused_as_replay bad.script
printf 'at 0 play\n' >no_end.script
refused_as_replay no_end.script
mkdir folder.script
refused_as_replay folder.script
if [[ $(id -u) != 0 ]]; then
    printf 'end 1\n' >unreadable.script
    chmod 000 unreadable.script
    refused_as_replay unreadable.script
fi
refused "" --record no-such-folder/session.script
mkdir locked
chmod 555 locked
[[ $(id -u) == 0 ]] || refused "" --record locked/session.script
refused "" --record /proc/session.script
refused "" --trace no-such-folder/session.trace
[[ ! -e no-such-folder && -z $(ls locked) ]] || die "a refused recording left a file"

start_display
prepare_run_folder
seed_store HiscoreA=900 FirstRun=1 SoundMode=1
before=$(md5sum <"$store_file")
cat >"$work/watch.script" <<'SCRIPT'
# The watch at 9:07 AM, in the script's own time and store.
clock 2026-03-05T09:07:30.250Z
store FirstRun 1
at 0 pick 2
at 0 play
at 1000 mouse down Puls_Time left 4 4
at 1050 mouse up Puls_Time left 4 4
end 9000
SCRIPT
"$replay_tool" "$work/watch.script" >"$work/replayed.trace" || die "the replay tool refused the script"
# What the trace says is lit from the clock's first tick on.
grep -qx '1001 TimerOrologio | Im_NumPos1=empty Im_NumPos2=Im_Num9 Im_NumPos3=Im_Num0 Im_NumPos4=Im_Num7 +Im_TimeAM' \
    "$work/replayed.trace" || die "the replay does not show 9:07 at the first tick"
start_program --play ../watch.script --trace ../played.trace
find_device_after_play
park_pointer
# The user's own keys and clicks do nothing during a playback.
focus "$device"
type_keys Right
click_device "$device" "$game_a_x" "$game_a_y"
expect_screen "$device" 6000 "the played watch" Im_Time1 Im_TimeAM '!Im_TimePM' '!Im_GameA' \
    Im_NumPos1=_ Im_NumPos2=9 Im_NumPos3=0 Im_NumPos4=7
screenshot "played-watch"
say "the played watch shows 9:07 AM"
wait_for_exit 30 || die "the playback did not end at its end"
[[ $exit_status == 0 ]] || die "the playback ended with status $exit_status"
grep -q '^9000 end | Modo=1 ' "$work/program.log" || die "the playback did not print its end line"
cmp -s "$work/replayed.trace" "$work/played.trace" || {
    diff "$work/replayed.trace" "$work/played.trace" | head -n 10 >&2
    die "the trace of the playback differs from the replay"
}
[[ $(md5sum <"$store_file") == "$before" ]] || die "the playback changed the settings file"
say "the playback's trace equals the replay; the settings file is unchanged"

# A playback from a store without the first-run mark shows the first-run
# box, which the replay answers at once; the playback still ends at its end.
printf 'at 0 pick 2\nat 0 play\nend 1500\n' >"$work/first-run.script"
start_program --play ../first-run.script
wait_window "$device_title" 15 '!311x578' >/dev/null || die "the playback showed no first-run box"
wait_for_exit 30 || die "the playback did not end at its end while its box was up"
[[ $exit_status == 0 ]] || die "the playback with its box ended with status $exit_status"
say "the first-run box of a playback does not hold its end"

# Esc ends a playback: its trace is the replay's up to that moment, then
# the Exit line.
start_program --play ../watch.script --trace ../ended.trace
find_device_after_play
sleep 2
focus "$device"
type_keys Escape
wait_for_exit 30 || die "Esc did not end the playback"
[[ $exit_status == 0 ]] || die "after Esc the playback ended with status $exit_status"
last=$(tail -n 1 "$work/ended.trace")
[[ $last == *" menu PM_10Exit | "*" exit" ]] || die "the playback's trace does not end with Exit: $last"
lines=$(($(wc -l <"$work/ended.trace") - 1))
cmp -s <(head -n "$lines" "$work/ended.trace") <(head -n "$lines" "$work/replayed.trace") ||
    die "before Esc the playback's trace differs from the replay"
say "Esc ended the playback after $lines lines of the replay"

# A recorded session played back: the watch, once the Time button has
# brought it, shows what the trace says its digits are at the end.
start_program --record ../watch-recorded.script
press_play
click_device "$device" "$time_x" "$time_y"
sleep 2.5
focus "$device"
type_keys Escape
wait_for_exit 30 || die "the recorded session did not end"
"$replay_tool" "$work/watch-recorded.script" >"$work/watch-recorded.trace" || die "the replay tool refused the recording"
digits=()
for position in 1 2 3 4; do
    digit=$(grep -o "Im_NumPos$position=[A-Za-z0-9_]*" "$work/watch-recorded.trace" | tail -n 1 | sed 's/.*=//')
    case $digit in
    empty) digits+=("Im_NumPos$position=_") ;;
    Im_Num[0-9]) digits+=("Im_NumPos$position=${digit#Im_Num}") ;;
    *) die "the trace leaves position $position as '$digit'" ;;
    esac
done
start_program --play ../watch-recorded.script --trace ../watch-played.trace
find_device_after_play
park_pointer
expect_screen "$device" 6000 "the played recording" Im_Time1 "${digits[@]}"
screenshot "played-recording"
say "the played recording shows ${digits[*]}, as its trace says"
wait_for_exit 30 || die "the playback of the recording did not end"
cmp -s "$work/watch-recorded.trace" "$work/watch-played.trace" || die "the trace of the recording's playback differs"

# The zoom changes what the window shows, never the logic's trace.
start_program --zoom 2 --play ../watch.script --trace ../zoomed.trace
wait_for_exit 30 || die "the zoomed playback did not end"
[[ $exit_status == 0 ]] || die "the zoomed playback ended with status $exit_status"
cmp -s "$work/replayed.trace" "$work/zoomed.trace" || die "the zoom changed the trace"
say "zoomed, the trace is the same"
