# Benchmarks of ./bench that run the real program on an X display of their
# own, each beside its baseline in the same run. Sourced after lib.sh.

have_program() { [[ -x $program ]]; }

missing_program_row() {
    add_row "$1" "not measured: the program is not built" "-" "-" "$2" "n/a"
}

device_caption="Chompalot (Zorvex) Simulator"
launcher_caption="About Chompalot..."
bare_caption="Bare window"

# Runs a program in its own home on a display, in the run folder (it takes its
# sounds and documents from the current directory).
#   in_session HOME DISPLAY COMMAND...
in_session() {
    local home=$1 display=$2
    shift 2
    (cd "$run_folder" && exec env $(program_env "$home" "$display") "$@")
}

# The same in the background on the program's core, as a child of this
# shell; $launched is its process id.
#   launch HOME DISPLAY OUT ERR COMMAND...
launch() {
    local home=$1 display=$2 out=$3 err=$4
    shift 4
    cd "$run_folder"
    "${program_pin[@]}" env $(program_env "$home" "$display") "$@" >"$out" 2>"$err" &
    launched=$!
    cd "$root"
    other_pids+=("$launched")
}

# The real program with the tick shim preloaded; its log goes to FILE.
#   launch_shimmed HOME DISPLAY FILE ERR
launch_shimmed() {
    launch "$1" "$2" /dev/null "$4" env LD_PRELOAD="$bin/bench-tick-shim.so" BENCH_TICK_LOG="$3" "$program"
}

# The input player on the server's core, in the background; $player is its
# process id.
#   start_player DISPLAY OUT ARGS...
start_player() {
    local display=$1 out=$2
    shift 2
    DISPLAY=$display "${server_pin[@]}" "$bin/bench-x-player" "$@" >"$out" 2>&1 &
    player=$!
    other_pids+=("$player")
}

# Waits until a player has found the device window ("ready"), or has ended.
# The bare window has the device's size: it may come on the same display
# only after that.
#   wait_ready OUT PID
wait_ready() {
    until grep -qs '^ready' "$1" || ! kill -0 "$2" 2>/dev/null; do
        sleep 0.02
    done
    grep -qs '^ready' "$1"
}

# Ends a process and waits for it; one that is still there after 5 s is killed.
end_process() {
    kill "$1" 2>/dev/null || true
    local _
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Lateness (actual - due) of every tick in a log of "due actual" lines.
lateness() {
    awk '$1 != "#" { printf "%.3f\n", $2 - $1 }' "$@"
}

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# One start of a program or the bare window on the start-up display, timed
# by bench-map-wait from the server's core, the program pinned to its own:
# "map pixels" in milliseconds from the exec, nothing when it failed. With
# --keep the process id follows and the program runs on.
#   time_start HOME DISPLAY WHO [--keep]
time_start() {
    local home=$1 display=$2 who=$3 keep=${4:-}
    local caption=$bare_caption
    set -- "$bin/bench-bare-qt" --size "$launcher_size"
    if [[ $who == program ]]; then
        caption=$launcher_caption
        set -- "$program"
    fi
    in_session "$home" "$display" taskset -c "$server_core" "$bin/bench-map-wait" --pixels $keep --cpu "$program_core" \
        --caption "$caption" -- "$@" 2>/dev/null || true
}

# The launcher's size at 1x, which the bare window of start-up and memory takes.
launcher_size=255x337

# Start-up: exec to the launcher mapped and to its first pixels on the screen,
# against a bare window of the launcher's size, in pairs on one core, the
# order alternating, until the 95 % interval of the pairs' ratios is within
# +-2 % of it for both ends (or 400 pairs, or the time budget).
bench_startup() {
    local f_map="Start-up: exec to the launcher mapped (Xvfb)" f_pixels="Start-up: exec to the launcher's first pixels (XDamage, Xvfb)"
    local target="<= 1.1x bare window"
    if ! have_program; then
        missing_program_row "$f_map" "$target"
        missing_program_row "$f_pixels" "$target"
        return
    fi
    pick_cores
    start_xvfb startup
    local display home=$work/startup-home most=400 budget=240 pairs=0 started=$SECONDS stop="400 pairs"
    ((quick)) && budget=30
    display=$(cat "$work/startup.display")
    # The server's pointer starts at the screen's middle, where the launcher is
    # centred and the bare window is not: it waits in a corner that neither
    # window covers, or only the program would be sent the pointer's entering.
    DISPLAY=$display "${server_pin[@]}" xdotool mousemove 1023 767
    make_home "$home"
    # Warms the page cache; not counted.
    time_start "$home" "$display" program >/dev/null
    time_start "$home" "$display" bare >/dev/null
    # Each line: the program's map and pixels, the bare window's.
    : >"$work/startup-pairs"
    local p b
    while ((pairs < most)); do
        if ((pairs % 2 == 0)); then
            p=$(time_start "$home" "$display" program)
            b=$(time_start "$home" "$display" bare)
        else
            b=$(time_start "$home" "$display" bare)
            p=$(time_start "$home" "$display" program)
        fi
        ((++pairs))
        [[ -n $p && -n $b ]] && echo "$p $b" >>"$work/startup-pairs"
        if ((pairs >= 20 && pairs % 10 == 0)); then
            if startup_settled; then
                stop="interval within +-2 %"
                break
            fi
            if ((SECONDS - started >= budget)); then
                stop="time budget, $((SECONDS - started)) s"
                break
            fi
        fi
    done
    stop_xvfb startup
    local column figure pm plo phi pn bm blo bhi rm rlo rhi met
    for column in 1 2; do
        figure=$f_map
        ((column == 2)) && figure=$f_pixels
        read -r pm plo phi pn < <(awk -v c=$column '{ print $c }' "$work/startup-pairs" | median_min_max)
        read -r bm blo bhi _ < <(awk -v c=$((column + 2)) '{ print $c }' "$work/startup-pairs" | median_min_max)
        read -r rm rlo rhi _ < <(awk -v c=$column '{ print $c / $(c + 2) }' "$work/startup-pairs" | median_interval)
        met=$(holds "$rm" '<=' 1.1)
        add_row "$figure, $pn pairs (stopped at: $stop; ratio: median of the pairs')" "$(mmm "$pm" "$plo" "$phi") ms" \
            "bare window of the launcher's size $(mmm "$bm" "$blo" "$bhi") ms" "$(with_interval "$rm" "$rlo" "$rhi")" "$target" "$met"
    done
    unpin
}

# Whether both ends' ratios are settled: the 95 % interval of the median
# within +-2 % of it.
startup_settled() {
    local column m lo hi
    for column in 1 2; do
        read -r m lo hi _ < <(awk -v c=$column '{ print $c / $(c + 2) }' "$work/startup-pairs" | median_interval)
        tight "$m" "$lo" "$hi" 0.02 || return 1
    done
}

# Peak memory at the launcher, 2 s after its first picture (what the program
# does in idle time there counts), against the bare window of the launcher's
# size; and what the window icon and the device's pictures would cost that
# bare window: the same window carrying the icon's sizes the program carries,
# and the same window holding the device's pictures decoded as the program
# keeps them.
bench_launcher_memory() {
    local f_mem="Memory: peak RSS at the launcher, 2 s after its first picture, sound off" target="<= 1.15x bare window"
    if ! have_program; then
        missing_program_row "$f_mem" "$target"
        return
    fi
    pick_cores
    start_xvfb launchermem
    local display home=$work/launchermem-home runs=5 i who line pid
    ((quick)) && runs=2
    display=$(cat "$work/launchermem.display")
    make_home "$home"
    local who_list=(program bare icon pictures)
    for who in "${who_list[@]}"; do : >"$work/launchermem-$who"; done
    for ((i = 0; i < runs; i++)); do
        for who in "${who_list[@]}"; do
            case $who in
            program | bare) line=$(time_start "$home" "$display" "$who" --keep) ;;
            icon) line=$(in_session "$home" "$display" taskset -c "$server_core" "$bin/bench-map-wait" --pixels --keep \
                --cpu "$program_core" --caption "$bare_caption" -- "$bin/bench-bare-qt" --size "$launcher_size" \
                --icon "$root/assets/icon" 2>/dev/null) || line="" ;;
            pictures) line=$(in_session "$home" "$display" taskset -c "$server_core" "$bin/bench-map-wait" --pixels --keep \
                --cpu "$program_core" --caption "$bare_caption" -- "$bin/bench-bare-qt" --size "$launcher_size" \
                --pictures "$root/assets/pictures" 2>/dev/null) || line="" ;;
            esac
            [[ -n $line ]] || continue
            read -r _ _ pid <<<"$line"
            sleep 2
            peak_rss_kib "$pid" >>"$work/launchermem-$who" 2>/dev/null || true
            end_process "$pid"
        done
    done
    stop_xvfb launchermem
    local pm plo phi pn bm blo bhi r
    read -r pm plo phi pn < <(median_min_max <"$work/launchermem-program")
    read -r bm blo bhi _ < <(median_min_max <"$work/launchermem-bare")
    r=$(ratio "$pm" "$bm")
    add_row "$f_mem, $pn runs" "$(mmm "$(mib "$pm")" "$(mib "$plo")" "$(mib "$phi")") MiB" \
        "bare window of the launcher's size $(mmm "$(mib "$bm")" "$(mib "$blo")" "$(mib "$bhi")") MiB" \
        "$(with_interval "$r" "$(ratio "$plo" "$bhi")" "$(ratio "$phi" "$blo")")" "$target" "$(holds "$r" '<=' 1.15)"
    local what label m
    for what in icon pictures; do
        case $what in
        icon) label="the window icon at the sizes the program carries (16, 32, 48)" ;;
        pictures) label="the device's pictures decoded at 1x and kept whole (the program keeps its photograph only under the controls)" ;;
        esac
        read -r m _ _ _ < <(median_min_max <"$work/launchermem-$what")
        add_row "Memory at the launcher: what $label costs (the bare window holding it, less the bare window)" \
            "+$(mib "$(awk -v a="$m" -v b="$bm" 'BEGIN { print a - b }')") MiB" "bare window $(mib "$bm") MiB" \
            "$(ratio "$m" "$bm")" "-" "-"
    done
    unpin
}

# In the background while the rest runs, for $watch_minutes: on one display
# the real program in watch mode 1 beside the bare watch (a 1 s timer that
# repaints its label when the minute changes), for the idle cost; on another
# the program with the tick shim in mode 1, for the clock's drift in real
# time; on a third the program played with sound off beside the bare window,
# for the memory after a long play.
start_watch_session() {
    watch_ok=0
    if ! have_program; then
        return
    fi
    local seconds=$((watch_minutes * 60))
    pick_cores
    background_cores=$cores_now
    neighbour_cores="${neighbour_pin[2]} / ${neighbour_pin[2]}"
    # The idle figure's two watches have their cores to themselves: the drift
    # program, the long play and their X servers run on a third core.
    start_xvfb watch
    on_neighbour_core start_xvfb drift
    on_neighbour_core start_xvfb long
    local home=$work/watch-home drift_home=$work/drift-home long_home=$work/long-home display drift_display long_display
    display=$(cat "$work/watch.display")
    drift_display=$(cat "$work/drift.display")
    long_display=$(cat "$work/long.display")
    make_home "$home"
    make_home "$drift_home"
    make_home "$long_home"

    on_neighbour_core launch_shimmed "$drift_home" "$drift_display" "$work/drift-ticks" "$work/drift.err"
    drift_pid=$launched
    if ! DISPLAY=$drift_display "${neighbour_pin[@]}" "$bin/bench-x-player" --watch >"$work/drift-player.out" 2>&1; then
        echo "drift: the player could not press Time: $(cat "$work/drift-player.out")" >&2
        return
    fi
    drift_started=$(now_ns)

    launch "$home" "$display" /dev/null "$work/watch-program.err" "$program"
    watch_program_pid=$launched
    if ! DISPLAY=$display "${server_pin[@]}" "$bin/bench-x-player" --watch >"$work/watch-player.out" 2>&1; then
        echo "watch: the player could not press Time: $(cat "$work/watch-player.out")" >&2
        return
    fi
    launch "$home" "$display" /dev/null /dev/null "$bin/bench-bare-qt" --watch
    watch_bare_pid=$launched

    on_neighbour_core launch "$long_home" "$long_display" /dev/null "$work/long-program.err" "$program"
    long_program_pid=$launched
    on_neighbour_core start_player "$long_display" "$work/long-player.out" --play "$seconds" --seed 11
    long_player_pid=$player
    wait_ready "$work/long-player.out" "$long_player_pid" || echo "long play: the player did not come up" >&2
    on_neighbour_core launch "$long_home" "$long_display" /dev/null /dev/null "$bin/bench-bare-qt"
    long_bare_pid=$launched
    sleep 1

    # CPU of both watches, one figure a window: a minute, or 20 s in the short
    # run, summed over every thread.
    window=60
    windows=$watch_minutes
    if ((quick)); then
        window=20
        windows=3
    fi
    (
        for ((k = 0; k <= windows; k++)); do
            echo "$(now_ns) $(cpu_ns "$watch_program_pid") $(cpu_ns "$watch_bare_pid") $(wakeups "$watch_program_pid") $(wakeups "$watch_bare_pid")"
            ((k < windows)) && sleep "$window"
        done
    ) >"$work/watch-samples" &
    watch_sampler_pid=$!
    other_pids+=("$watch_sampler_pid")
    unpin
    watch_ok=1
}

finish_watch_session() {
    local f_idle="Idle cost: CPU per minute in watch mode 1 (Xvfb)" f_wake="Idle wake-ups per minute in watch mode 1"
    local drift_figure="Drift, real time: clock ticks over $watch_minutes min in mode 1 (the program with the tick shim, Xvfb)"
    local f_long="Memory: peak RSS after $watch_minutes min of play, sound off"
    if ! have_program; then
        missing_program_row "$f_idle" "<= 1.2x bare watch"
        missing_program_row "$f_wake" "<= bare watch"
        missing_program_row "$drift_figure" "none lost or doubled"
        missing_program_row "$f_long" "<= 1.15x bare window"
        return
    fi
    if ((!watch_ok)); then
        add_row "$f_idle" "not measured: see the messages above" "-" "-" "<= 1.2x bare watch" "n/a"
        return
    fi
    cores_now=$background_cores
    wait "$watch_sampler_pid" || true
    wait "$long_player_pid" || true
    local long_rss long_bare_rss
    long_rss=$(peak_rss_kib "$long_program_pid")
    long_bare_rss=$(peak_rss_kib "$long_bare_pid")
    local drift_ended
    drift_ended=$(now_ns)
    local pid
    for pid in "$drift_pid" "$watch_program_pid" "$watch_bare_pid" "$long_program_pid" "$long_bare_pid"; do
        end_process "$pid"
    done
    stop_xvfb watch
    stop_xvfb drift
    stop_xvfb long

    # Milliseconds of CPU (from nanoseconds) and wake-ups per minute in each window.
    awk 'NR > 1 { dt = ($1 - t) / 6e10; printf "%.3f %.3f %.1f %.1f\n", ($2 - p) / 1e6 / dt, ($3 - b) / 1e6 / dt, ($4 - wp) / dt, ($5 - wb) / dt }
         { t = $1; p = $2; b = $3; wp = $4; wb = $5 }' "$work/watch-samples" >"$work/watch-per-minute"
    local pm plo phi pn bm blo bhi rm rlo rhi
    read -r pm plo phi pn < <(awk '{ print $1 }' "$work/watch-per-minute" | median_min_max)
    read -r bm blo bhi _ < <(awk '{ print $2 }' "$work/watch-per-minute" | median_min_max)
    read -r rm rlo rhi _ < <(awk '$2 > 0 { print $1 / $2 }' "$work/watch-per-minute" | median_interval)
    add_row "$f_idle, $pn windows of $window s (schedstat of every thread; ratio: median of the windows')" \
        "$(mmm "$pm" "$plo" "$phi" %.2f) ms/min ($(awk -v m="$pm" 'BEGIN { printf "%.4f", m / 600 }') % of a core)" \
        "bare watch $(mmm "$bm" "$blo" "$bhi" %.2f) ms/min" "$(with_interval "$rm" "$rlo" "$rhi")" "<= 1.2x bare watch" "$(holds "$rm" '<=' 1.2)"
    read -r pm plo phi pn < <(awk '{ print $3 }' "$work/watch-per-minute" | median_min_max)
    read -r bm blo bhi _ < <(awk '{ print $4 }' "$work/watch-per-minute" | median_min_max)
    r=$(ratio "$pm" "$bm")
    add_row "$f_wake, $pn windows (voluntary context switches of every thread)" "$(mmm "$pm" "$plo" "$phi" %.1f)" \
        "bare watch $(mmm "$bm" "$blo" "$bhi" %.1f)" "$r" "<= bare watch" "$(holds "$r" '<=' 1)"

    # After the Time press the clock ticks every 1000 ms from its first tick:
    # of the deadlines the shim saw, those on the last one's rhythm must be
    # 1000 ms apart, and as many as the time it ran allows.
    local verdict met
    verdict=$(awk -v ran_ms=$(((drift_ended - drift_started) / 1000000)) '
        { n++; due[n] = $1; actual[n] = $2 }
        END {
            if (n == 0) { print "no wake-up logged"; exit 1 }
            last = due[n]; ticks = 0; doubled = 0; lost = 0; worst = 0
            for (i = 1; i <= n; i++) {
                off = (last - due[i]) % 1000
                if (off > 0.5 && off < 999.5) continue
                if (ticks > 0 && due[i] - previous < 0.5) doubled++
                else if (ticks > 0 && due[i] - previous > 1000.5) lost += int((due[i] - previous) / 1000 + 0.5) - 1
                if (ticks > 0 || last - due[i] <= ran_ms) { if (ticks == 0) first = due[i]; ticks++; previous = due[i]
                    if (actual[i] - due[i] > worst) worst = actual[i] - due[i] }
            }
            expected = int(ran_ms / 1000) - 1
            if (ticks < expected) lost += expected - ticks
            printf "%d ticks on one 1000 ms rhythm in %.0f s: %d lost, %d doubled, latest %.3f ms late\n", ticks, ran_ms / 1000, lost, doubled, worst
            exit (doubled == 0 && lost == 0) ? 0 : 1
        }' "$work/drift-ticks") && met=yes || met=NO
    cores_now=$neighbour_cores
    add_row "$drift_figure" "$verdict" "1000 ms rhythm" "-" "none lost or doubled" "$met"

    r=$(ratio "$long_rss" "$long_bare_rss")
    add_row "$f_long (xdotool player)" "$(mib "$long_rss") MiB" "bare window $(mib "$long_bare_rss") MiB" "$r" \
        "<= 1.15x bare window" "$(holds "$r" '<=' 1.15)"
    cores_now=$background_cores
}

# PLAY to the device on the screen: the launcher's PLAY clicked through XTest
# (held 50 ms, as a quick click), to the device window's first picture.
# Nothing to compare it with but itself across changes: the figure alone.
bench_play_to_device() {
    local figure="PLAY to the device's first picture (XTest click, XDamage, Xvfb)"
    if ! have_program; then
        missing_program_row "$figure" "-"
        return
    fi
    pick_cores
    start_xvfb playshow
    local display home=$work/playshow-home runs=15 i pid
    ((quick)) && runs=5
    display=$(cat "$work/playshow.display")
    make_home "$home"
    : >"$work/playshow"
    for ((i = 0; i <= runs; i++)); do
        launch "$home" "$display" /dev/null /dev/null "$program"
        pid=$launched
        local took
        took=$(DISPLAY=$display "${server_pin[@]}" "$bin/bench-play-to-device" "$launcher_caption" "$device_caption" \
            127 314 2>/dev/null) || took=""
        end_process "$pid"
        # The first warms the page cache.
        ((i > 0)) && [[ -n $took ]] && echo "$took" >>"$work/playshow"
    done
    stop_xvfb playshow
    local m lo hi n
    read -r m lo hi n < <(median_interval <"$work/playshow")
    add_row "$figure, $n runs (median [95 % interval])" "$(with_interval "$m" "$lo" "$hi" %.1f) ms" "-" "-" "-" "-"
    unpin
}

# Milliseconds of the monotonic clock (the shim's), to the 10 ms of /proc/uptime.
monotonic_ms() {
    awk '{ printf "%.0f\n", $1 * 1000 }' /proc/uptime
}

# The size of the patch the bare window repaints at each tick and key in
# play where the damage log saw none of the program's repaints: about a
# lane's change of the enemy or a shot's step (9 x 18 and 12 x 6 pixels).
play_patch=16x16

# Game B under the automatic player, run after run (at least eight; two with
# --quick) until at least 1000 tick wake-ups of the program are pooled. Each
# run plays three times the same length back to back on one core, on an X
# server whose keyboard has already had an XTest key (the first key an X
# server gets from a new source has every client reload its keymap, a few
# milliseconds that the program, always the first client, paid alone):
# - the real program with the tick shim, played through xdotool: the lateness
#   of its ticks, the CPU of all its threads (schedstat) and the wake-ups of
#   its main and X reader threads;
# - the bare window woken by a precise Qt timer on the very deadlines the
#   program armed (the shim's log), repainting a patch at each, and getting the
#   same keys and clicks at the same times and places (the player's log): the
#   CPU's baseline, and the Qt timer's lateness;
# - clock_nanosleep on the same deadlines: the kernel's lateness.
# The CPU of both is counted from $play_settle_s after the player is ready (the
# first picture of a window just shown is no part of play) for the same time.
play_settle_s=2
bench_play() {
    local f_late="Tick lateness of the real program (tick shim), Game B by xdotool player (Xvfb)"
    local f_cpu="Cost in play: CPU during Game B, every thread (schedstat, Xvfb)"
    local f_wake="Wake-ups in play: main thread, per tick and input event"
    if ! have_program; then
        missing_program_row "$f_late" "p99 <= 1.5x kernel"
        missing_program_row "$f_cpu" "<= 1.05x bare window"
        return
    fi
    pick_cores
    local run=0 seconds=$play_run_seconds pooled=0 least=8 most=12 damage_pid
    ((quick)) && least=2 most=2
    : >"$work/play-cpu"
    : >"$work/play-late"
    : >"$work/qt-late"
    : >"$work/kernel-late"
    : >"$work/play-wakes"
    while ((run < least || (pooled < 1000 && run < most))); do
        ((++run))
        start_xvfb "play$run"
        local display home=$work/play-home-$run
        display=$(cat "$work/play$run.display")
        make_home "$home"
        DISPLAY=$display "${server_pin[@]}" xdotool key shift

        launch_shimmed "$home" "$display" "$work/play-ticks-$run" "$work/play-program-$run.err"
        local program_pid=$launched
        start_player "$display" "$work/play-player-$run.out" --play "$seconds" --seed "$run" --log "$work/play-keys-$run"
        local t0="" c0 m0 x0 from
        if wait_ready "$work/play-player-$run.out" "$player"; then
            sleep "$play_settle_s"
            t0=$(now_ns) from=$(monotonic_ms)
            c0=$(cpu_ns "$program_pid") m0=$(thread_wakeups "$program_pid" chompalot)
            x0=$(thread_wakeups "$program_pid" QXcbEventQueue)
            DISPLAY=$display "${server_pin[@]}" "$bin/bench-damage-log" "$device_caption" $((seconds - play_settle_s)) \
                "$work/play-damage-$run" >/dev/null 2>&1 &
            damage_pid=$!
            other_pids+=("$damage_pid")
        fi
        wait "$player" || true
        [[ -n $t0 ]] && { wait "$damage_pid" || true; }
        if [[ -z $t0 ]]; then
            echo "play $run: the player did not come up: $(cat "$work/play-player-$run.out")" >&2
            end_process "$program_pid"
            stop_xvfb "play$run"
            continue
        fi
        local t1 c1 m1 x1 to
        t1=$(now_ns) to=$(monotonic_ms)
        c1=$(cpu_ns "$program_pid") m1=$(thread_wakeups "$program_pid" chompalot)
        x1=$(thread_wakeups "$program_pid" QXcbEventQueue)
        end_process "$program_pid"
        local took_ms=$(((t1 - t0) / 1000000)) ticks keys
        ticks=$(awk -v a="$from" -v b="$to" '$2 >= a && $2 <= b' "$work/play-ticks-$run" | wc -l)
        # Each key line of the player's log is one X event, each button line
        # two (the pointer's move and the button).
        keys=$(awk '{ n += $2 ~ /^mouse/ ? 2 : 1 } END { print n + 0 }' "$work/play-keys-$run")
        echo "$((m1 - m0)) $((x1 - x0)) $ticks $keys $took_ms" >>"$work/play-wakes"
        lateness "$work/play-ticks-$run" >>"$work/play-late"
        pooled=$(wc -l <"$work/play-late")

        # The program's deadlines from its first one, for both baselines.
        awk 'NR == 1 { first = $1 } { printf "%.3f\n", $1 - first + 1000 }' "$work/play-ticks-$run" >"$work/play-deadlines-$run"
        awk '{ printf "%d\n", $1 + 0.5 }' "$work/play-deadlines-$run" >"$work/play-deadlines-ms-$run"
        local last
        last=$(tail -n 1 "$work/play-deadlines-ms-$run")
        local quit_after=$((last > took_ms + 1000 ? last : took_ms + 1000))
        # The bare window repaints the areas the program repainted, in turn,
        # as many times: the program's repaints spread evenly over its ticks
        # and keys, the rest of them repainting nothing. A patch where no
        # repaint was seen.
        local repaint=(--repaint "$play_patch")
        if [[ -s $work/play-damage-$run ]]; then
            local woken
            woken=$((ticks + $(awk -v from=$((play_settle_s * 1000)) '$1 >= from && $2 ~ /^key/' "$work/play-keys-$run" | wc -l)))
            awk -v woken="$woken" '{ line[NR] = $0 } END {
                if (woken < NR) woken = NR
                for (k = 0; k < woken; k++) print (int((k + 1) * NR / woken) > int(k * NR / woken) ? line[++n] : "") }' \
                "$work/play-damage-$run" >"$work/play-repaints-$run"
            repaint=(--repaint-log "$work/play-repaints-$run")
        fi
        launch "$home" "$display" /dev/null "$work/play-bare-$run.err" "$bin/bench-bare-qt" "${repaint[@]}" \
            --schedule "$work/play-deadlines-ms-$run" --log "$work/qt-ticks-$run" --quit-after $((quit_after + 1000 + play_settle_s * 1000))
        local bare_pid=$launched
        start_player "$display" "$work/play-replay-$run.out" --replay "$work/play-keys-$run" --caption "$bare_caption"
        if wait_ready "$work/play-replay-$run.out" "$player"; then
            local b0 b1
            sleep "$play_settle_s"
            b0=$(cpu_ns "$bare_pid")
            sleep "$(awk -v t="$took_ms" 'BEGIN { print t / 1000 }')"
            b1=$(cpu_ns "$bare_pid")
            echo "$((c1 - c0)) $((b1 - b0)) $took_ms" >>"$work/play-cpu"
        else
            echo "play $run: the bare window did not come up: $(cat "$work/play-replay-$run.out")" >&2
        fi
        wait "$player" || true
        wait "$bare_pid" || true
        lateness "$work/qt-ticks-$run" >>"$work/qt-late"
        "${program_pin[@]}" "$bin/bench-kernel-sleeper" "$work/play-deadlines-$run" "$work/kernel-ticks-$run" || true
        lateness "$work/kernel-ticks-$run" >>"$work/kernel-late"
        stop_xvfb "play$run"
    done

    local name p q pm plo phi pn km klo khi kn qm r met target
    for p in 0.50 0.99 0.999 1; do
        case $p in
        0.50) name=p50 target="-" ;;
        0.99) name=p99 target="p99 <= 1.5x kernel" ;;
        0.999) name=p99.9 target="-" ;;
        1) name=max target="-" ;;
        esac
        read -r pm plo phi pn < <(quantile_interval "$p" <"$work/play-late")
        read -r km klo khi kn < <(quantile_interval "$p" <"$work/kernel-late")
        read -r qm _ _ _ < <(quantile_interval "$p" <"$work/qt-late")
        r=$(ratio "$pm" "$km")
        met="-"
        [[ $name == p99 ]] && met=$(holds "$r" '<=' 1.5)
        add_row "$f_late: $name of $pn wake-ups pooled over $run runs of $seconds s" \
            "$(with_interval "$pm" "$plo" "$phi" %.3f) ms" \
            "clock_nanosleep on the same deadlines $(with_interval "$km" "$klo" "$khi" %.3f) ms ($kn); Qt precise timer $qm ms" \
            "$(with_interval "$r" "$(ratio "$plo" "$khi")" "$(ratio "$phi" "$klo")")" "$target" "$met"
    done

    # Per run: the program's CPU over the bare window's, as a share of a core;
    # the ratio is the median of the runs' ratios, as for every other figure,
    # with its interval from their order; the mean with its t interval (a
    # narrower one for a few runs) and their range beside it.
    local rm rlo rhi cm bm lo hi mm mlo mhi
    awk '$2 > 0 { print $1 / $2 }' "$work/play-cpu" >"$work/play-cpu-ratios"
    read -r rm rlo rhi pn < <(median_interval <"$work/play-cpu-ratios")
    read -r mm mlo mhi _ < <(mean_interval <"$work/play-cpu-ratios")
    read -r _ lo hi _ < <(median_min_max <"$work/play-cpu-ratios")
    read -r cm _ _ _ < <(awk '{ printf "%.4f\n", $1 / 1e4 / $3 }' "$work/play-cpu" | median_min_max)
    read -r bm _ _ _ < <(awk '{ printf "%.4f\n", $2 / 1e4 / $3 }' "$work/play-cpu" | median_min_max)
    local painted
    painted=$(cat "$work"/play-damage-* 2>/dev/null | awk '{ n++; for (i = 1; i <= NF; i++) { split($i, r, ","); a += r[3] * r[4] } } END {
        if (n == 0) print "none seen, '"$play_patch"' instead"; else printf "%d repaints, %.0f pixels a repaint on average", n, a / n }')
    add_row "$f_cpu, $pn runs of $seconds s (ratio: median of the runs', which ranged $(awk -v a="$lo" -v b="$hi" 'BEGIN { printf "%.2f-%.2f", a, b }'); their mean $(with_interval "$mm" "$mlo" "$mhi"))" "$cm % of a core" \
        "bare window on the program's deadlines, same keys and clicks, repainting the areas the program repainted (bench-damage-log: $painted): $bm % of a core" \
        "$(with_interval "$rm" "$rlo" "$rhi")" "<= 1.05x bare window" "$(holds "$rm" '<=' 1.05)"
    local per
    per=$(awk '{ m += $1; x += $2; t += $3; k += $4; s += $5 } END {
        printf "%.2f per tick and input event (%d wake-ups for %d ticks and %d input events in %.0f s; X reader thread %d)", m / (t + k), m, t, k, s / 1000, x }' "$work/play-wakes")
    add_row "$f_wake" "$per" "one per tick and input event" "-" "<= 1.1 per tick and input event" \
        "$(holds "$(awk '{ m += $1; t += $3 + $4 } END { print m / t }' "$work/play-wakes")" '<=' 1.1)"
    unpin
}

# Peak memory with sound on: the program after PLAY with "Windows MM" on the
# dummy driver and a while of play, against the bare window that also opens
# SDL2_mixer on the same driver.
bench_sound_memory() {
    local figure="Memory: peak RSS after $play_seconds s of play, sound on (dummy driver)"
    if ! have_program; then
        missing_program_row "$figure" "<= 1.15x bare window with SDL2_mixer"
        return
    fi
    pick_cores
    start_xvfb soundmem
    local display home=$work/soundmem-home
    display=$(cat "$work/soundmem.display")
    make_home "$home"
    printf '[Software\\Quillbeck\\Gulpmaw]\nSoundMode=0\nFirstRun=1\n' >"$home/config/Quillbeck/Gulpmaw.ini"
    launch "$home" "$display" /dev/null "$work/soundmem.err" "$program"
    local program_pid=$launched
    start_player "$display" "$work/soundmem-player.out" --play "$play_seconds" --seed 21
    local player_pid=$player
    wait_ready "$work/soundmem-player.out" "$player_pid" || echo "sound memory: the player did not come up" >&2
    launch "$home" "$display" /dev/null "$work/soundmem-bare.err" "$bin/bench-bare-qt" --sdl-mixer
    local bare_pid=$launched
    wait "$player_pid" || true
    local rss bare_rss r
    rss=$(peak_rss_kib "$program_pid")
    bare_rss=$(peak_rss_kib "$bare_pid")
    end_process "$program_pid"
    end_process "$bare_pid"
    stop_xvfb soundmem
    r=$(ratio "$rss" "$bare_rss")
    add_row "$figure" "$(mib "$rss") MiB" "bare window with SDL2_mixer $(mib "$bare_rss") MiB" "$r" \
        "<= 1.15x bare window with SDL2_mixer" "$(holds "$r" '<=' 1.15)"
    unpin
}

# The rectangle the device repaints first at a Left or Right key in watch
# mode 1 (39 x 26 or 38 x 25 pixels): the bare window repaints one of that
# size at each press and release.
key_patch=39x26

# Key to screen through the X server: an XTest key press to the device window
# to its first damage, and its release to the next, key by key in turn with
# the bare window, which repaints a rectangle of the device's size at each,
# on one display; the program and the bare window on one core.
bench_key_to_screen() {
    local figure="Key to screen: XTest key to XDamage of the window (Xvfb)"
    if ! have_program; then
        missing_program_row "$figure" "<= 1.1x bare window for a press, 1.15x for a release"
        return
    fi
    pick_cores
    start_xvfb keys
    local display home=$work/keys-home presses=200
    ((quick)) && presses=60
    display=$(cat "$work/keys.display")
    make_home "$home"
    launch "$home" "$display" /dev/null "$work/keys-program.err" "$program"
    local program_pid=$launched
    if ! DISPLAY=$display "${server_pin[@]}" "$bin/bench-x-player" --watch >"$work/keys-player.out" 2>&1; then
        add_row "$figure" "not measured: the player could not bring the device on screen" "-" "-" "<= 1.1x bare window" "n/a"
        end_process "$program_pid"
        stop_xvfb keys
        unpin
        return
    fi
    launch "$home" "$display" /dev/null /dev/null "$bin/bench-bare-qt" --repaint "$key_patch"
    local bare_pid=$launched
    sleep 1
    DISPLAY=$display "${server_pin[@]}" "$bin/bench-key-to-screen" "$presses" "$device_caption" "$bare_caption" \
        >"$work/keys" 2>"$work/keys.err" || true
    end_process "$program_pid"
    end_process "$bare_pid"
    stop_xvfb keys
    local kind limit p50 p99 n b50 b99 rm rlo rhi areas
    for kind in press release; do
        limit=1.1
        [[ $kind == release ]] && limit=1.15
        read -r p50 _ _ n < <(awk -v k=$kind '$1 == "a" && $2 == k { print $3 }' "$work/keys" | median_interval)
        read -r _ p99 _ _ < <(awk -v k=$kind '$1 == "a" && $2 == k { print $3 }' "$work/keys" | percentiles)
        read -r b50 _ _ _ < <(awk -v k=$kind '$1 == "b" && $2 == k { print $3 }' "$work/keys" | median_interval)
        read -r _ b99 _ _ < <(awk -v k=$kind '$1 == "b" && $2 == k { print $3 }' "$work/keys" | percentiles)
        # The program's and the bare window's keys of each turn, paired.
        read -r rm rlo rhi _ < <(paste <(awk -v k=$kind '$1 == "a" && $2 == k { print $3 }' "$work/keys") \
            <(awk -v k=$kind '$1 == "b" && $2 == k { print $3 }' "$work/keys") | awk 'NF == 2 && $2 > 0 { print $1 / $2 }' |
            median_interval)
        areas=$(awk -v k=$kind '$1 == "a" && $2 == k { n[$4]++ } END { for (a in n) { printf "%s%s", sep, a; sep = " or " } }' "$work/keys")
        add_row "$figure: ${kind/%ss/sse}s, $n of each (the device first repaints $areas; $(sed 's/^bench-key-to-screen: //' "$work/keys.err"); ratio: median of the turns')" \
            "p50 $p50 ms, p99 $p99 ms" "bare window repainting $key_patch: p50 $b50 ms, p99 $b99 ms" \
            "$(with_interval "$rm" "$rlo" "$rhi")" "<= ${limit}x bare window" "$(holds "$rm" '<=' "$limit")"
    done
    unpin
}

# Google Benchmark on the offscreen platform: a segment change's repaint
# against the whole window's.
bench_repaint() {
    local figure="Repaint after a segment change (offscreen)"
    if [[ ! -x $bin/bench-repaint ]]; then
        missing_program_row "$figure" "<= 10 % of a full repaint"
        return
    fi
    local home=$work/repaint-home
    make_home "$home"
    (cd "$run_folder" && env $(program_env "$home" "") QT_QPA_PLATFORM=offscreen "$bin/bench-repaint" \
        --benchmark_format=csv) >"$work/repaint.csv" 2>"$work/repaint.err" || true
    # Fields: name, iterations, real_time, cpu_time, unit, ..., area_px,
    # changed_only (2: exactly the changed controls, 1: those with close ones
    # joined, 0: more), paint_ns.
    local full fmin fmax fpaint farea
    read -r full fmin fmax fpaint farea < <(awk -F, '
        /BM_RepaintFullWindow.*_median/ { m = $3; p = $13; a = $11 }
        /BM_RepaintFullWindow.*_min/ { lo = $3 }
        /BM_RepaintFullWindow.*_max/ { hi = $3 }
        END { print m, lo, hi, p, a }' "$work/repaint.csv")
    local bench label
    for bench in ShotStep FigureMove; do
        case $bench in
        ShotStep) label="a shot's step" ;;
        FigureMove) label="the figure's move" ;;
        esac
        local m lo hi paint area only r
        read -r m lo hi paint area only < <(awk -F, -v b="BM_Repaint$bench" '
            index($0, b) && /_median/ { m = $3; p = $13; a = $11; e = $12 }
            index($0, b) && /_min/ { lo = $3 }
            index($0, b) && /_max/ { hi = $3 }
            END { print m, lo, hi, p, a, e }' "$work/repaint.csv")
        r=$(ratio "$m" "$full")
        local met
        met=$(holds "$r" '<=' 0.10)
        local what="NOT only the changed controls"
        case $only in
        2) what="exactly the changed controls" ;;
        1) what="the changed controls, those close together joined" ;;
        *) met=NO ;;
        esac
        add_row "$figure: $label; area $area px, $what" \
            "$(mmm "$(awk -v t="$m" 'BEGIN { print t / 1000 }')" "$(awk -v t="$lo" 'BEGIN { print t / 1000 }')" \
            "$(awk -v t="$hi" 'BEGIN { print t / 1000 }')" %.2f) us (paint handler $(awk -v t="$paint" 'BEGIN { printf "%.2f", t / 1000 }') us)" \
            "full window, $farea px: $(mmm "$(awk -v t="$full" 'BEGIN { print t / 1000 }')" "$(awk -v t="$fmin" 'BEGIN { print t / 1000 }')" \
            "$(awk -v t="$fmax" 'BEGIN { print t / 1000 }')" %.1f) us (paint handler $(awk -v t="$fpaint" 'BEGIN { printf "%.1f", t / 1000 }') us)" \
            "$r" "<= 0.10x full, changed rects only (close ones joined)" "$met"
    done
}
