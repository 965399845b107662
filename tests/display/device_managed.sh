#!/usr/bin/env bash
# The device is a managed top-level window like any program's: after PLAY it
# is in the manager's client list, of type NORMAL, not kept out of the
# taskbar, with its title and icon; another program's window raised over it
# covers it; the manager minimises it and brings it back where it was; the
# manager's close of it (Alt+F4; under mutter a _NET_CLOSE_WINDOW, as a
# taskbar sends; the close request itself on a bare display) is the device
# window's close: recorded as `close`, the program
# ends through its close step with status 0, and the recording replays to the
# live trace.
source "$(dirname "$0")/lib.sh"

start_display
prepare_run_folder
seed_store FirstRun=1 SoundMode=2
start_program --record ../session.script --trace ../session.trace
press_play

if [[ -n $window_manager ]]; then
    deadline=$((SECONDS + 10))
    until timeout 10 xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$device")"; do
        ((SECONDS < deadline)) || die "the device is not in the manager's client list"
        sleep 0.1
    done
fi
props=$(timeout 10 xprop -id "$device" _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_NAME WM_TRANSIENT_FOR) ||
    die "cannot read the device's properties"
grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' <<<"$props" ||
    die "the device is not a NORMAL window: $(grep _NET_WM_WINDOW_TYPE <<<"$props")"
grep -q SKIP_TASKBAR <<<"$props" && die "the device keeps out of the taskbar: $(grep _NET_WM_STATE <<<"$props")"
grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$device_title\"" <<<"$props" ||
    die "the device's title is not \"$device_title\": $(grep _NET_WM_NAME <<<"$props")"
grep -q '^WM_TRANSIENT_FOR(WINDOW): window id' <<<"$props" && die "the device is transient for another window"
# The icon follows the launcher's first paint by a moment.
deadline=$((SECONDS + 10))
until timeout 10 xprop -id "$device" _NET_WM_ICON | grep -q 'Icon ('; do
    ((SECONDS < deadline)) || die "the device has no _NET_WM_ICON"
    sleep 0.1
done
timeout 10 xprop -id "$device" WM_STATE | grep -q 'window state: Normal' ||
    { [[ -z $window_manager ]] || die "the manager does not have the device in its normal state"; }
say "the device is a NORMAL window with its title and icon, in the taskbar"

# A green window over the device's middle, raised: what shows there is green.
# Mutter's screen cannot be read: there it stacks the window over the device,
# when asked as a taskbar asks, to activate it.
xterm -geometry 40x10+300+200 -bg '#00ff00' -title cover -e sleep 120 &
cover_pid=$!
cover=$(wait_window cover 30) || die "the covering window did not appear"
if [[ $window_manager == mutter ]]; then
    xdo windowactivate "$cover"
    deadline=$((SECONDS + 10))
    until stacked_above "$cover" "$device"; do
        ((SECONDS < deadline)) || die "mutter does not stack the raised window over the device: $(xprop -root _NET_CLIENT_LIST_STACKING)"
        sleep 0.1
    done
else
    xdo windowraise "$cover"
    sleep 0.5
    geometry "$cover"
    screenshot covered
    green=$(count_pixels "$work/shots/covered.png" $((win_x + 10)) $((win_y + 10)) 40 40 'r == 0 && g == 255 && b == 0')
    ((green == 1600)) || die "raised over the device, the covering window shows $green of 1600 pixels"
fi
kill "$cover_pid" 2>/dev/null
wait "$cover_pid" 2>/dev/null
say "another window raised over the device covers it"

if [[ -n $window_manager ]]; then
    xdo windowminimize "$device"
    wait_minimised "$device" 10 || die "the manager did not minimise the device"
    program_running || die "the program ended when the device was minimised"
    xdo windowactivate "$device"
    wait_place "$device" 356 0 10 || die "the restored device is at $win_x,$win_y, not 356,0"
    is_mapped "$device" && timeout 10 xprop -id "$device" WM_STATE | grep -q 'window state: Normal' ||
        die "the device was not restored"
    say "the manager minimises the device and brings it back at 356,0"
    if [[ $window_manager == mutter ]]; then
        timeout 10 "$probe" managerclose "$device" || die "cannot ask mutter to close the device"
        how="_NET_CLOSE_WINDOW"
    else
        focus "$device"
        type_keys alt+F4
        how="Alt+F4"
    fi
else
    send_close_request "$device"
fi
expect_clean_exit "$how on the device"
tail -n 2 "$work/session.script" | head -n 1 | grep -q ' close$' || die "the recording does not end with a close"
expect_replay_equals_trace "$work/session.script" "$work/session.trace"
say "$how on the device is its close: exit status 0, and the recording replays to the live trace"
