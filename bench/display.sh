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

# The same in the background, as a child of this shell; $launched is its
# process id.
#   launch HOME DISPLAY OUT ERR COMMAND...
launch() {
    local home=$1 display=$2 out=$3 err=$4
    shift 4
    cd "$run_folder"
    env $(program_env "$home" "$display") "$@" >"$out" 2>"$err" &
    launched=$!
    cd "$root"
    other_pids+=("$launched")
}

# The real program with the tick shim preloaded; its log goes to FILE.
#   launch_shimmed HOME DISPLAY FILE ERR
launch_shimmed() {
    launch "$1" "$2" /dev/null "$4" env LD_PRELOAD="$bin/bench-tick-shim.so" BENCH_TICK_LOG="$3" "$program"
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

# The deadlines of a Game B as the replay schedules them, from 1 s to the
# given second: the schedule of both baselines of the tick lateness.
#   game_schedule SEED SECONDS OUT
game_schedule() {
    local seed=$1 seconds=$2 out=$3 script=$work/schedule-$1.script
    "$scripted_player" --game B --duration $(((seconds + 10) * 1000)) --seed "$seed" -o "$script"
    "$replay" "$script" | awk -v last=$((seconds * 1000)) '$2 ~ /^Timer/ && $1 >= 1000 && $1 <= last { print $1 }' >"$out"
}

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# Start-up: exec to the launcher mapped and to its first pixels on the screen,
# and the peak memory then, against the bare window, alternating.
bench_startup() {
    local f_map="Start-up: exec to the launcher mapped (Xvfb)" f_pixels="Start-up: exec to the launcher's first pixels (XDamage, Xvfb)"
    local f_mem="Memory: peak RSS at the launcher" target="<= 1.1x bare window"
    if ! have_program; then
        missing_program_row "$f_map" "$target"
        missing_program_row "$f_pixels" "$target"
        missing_program_row "$f_mem" "<= 1.15x bare window"
        return
    fi
    start_xvfb startup
    local display home=$work/startup-home runs=15 i
    ((quick)) && runs=7
    display=$(cat "$work/startup.display")
    make_home "$home"
    : >"$work/startup-program"
    : >"$work/startup-bare"
    # The first of each warms the page cache and is not counted. Each line:
    # map, pixels, peak RSS in KiB.
    local line caption
    for ((i = 0; i <= runs; i++)); do
        for who in program bare; do
            if [[ $who == program ]]; then
                caption=$launcher_caption
                set -- "$program"
            else
                caption=$bare_caption
                set -- "$bin/bench-bare-qt"
            fi
            line=$(in_session "$home" "$display" "$bin/bench-map-wait" --pixels --keep --caption "$caption" -- "$@" 2>/dev/null) || line=""
            [[ -n $line ]] || continue
            local map pixels pid rss
            read -r map pixels pid <<<"$line"
            rss=$(peak_rss_kib "$pid" 2>/dev/null || echo "")
            end_process "$pid"
            ((i == 0)) && continue
            echo "$map $pixels $rss" >>"$work/startup-$who"
        done
    done
    stop_xvfb startup
    local column figure pm plo phi pn bm blo bhi r
    for column in 1 2; do
        figure=$f_map
        ((column == 2)) && figure=$f_pixels
        read -r pm plo phi pn < <(awk -v c=$column '{ print $c }' "$work/startup-program" | median_min_max)
        read -r bm blo bhi _ < <(awk -v c=$column '{ print $c }' "$work/startup-bare" | median_min_max)
        r=$(ratio "$pm" "$bm")
        add_row "$figure, $pn runs" "$(mmm "$pm" "$plo" "$phi") ms" "bare window $(mmm "$bm" "$blo" "$bhi") ms" \
            "$r" "$target" "$(holds "$r" '<=' 1.1)"
    done
    read -r pm plo phi pn < <(awk '{ print $3 }' "$work/startup-program" | median_min_max)
    read -r bm blo bhi _ < <(awk '{ print $3 }' "$work/startup-bare" | median_min_max)
    r=$(ratio "$pm" "$bm")
    add_row "$f_mem, $pn runs" "$(mmm "$(mib "$pm")" "$(mib "$plo")" "$(mib "$phi")") MiB" \
        "bare window $(mmm "$(mib "$bm")" "$(mib "$blo")" "$(mib "$bhi")") MiB" "$r" "<= 1.15x bare window" \
        "$(holds "$r" '<=' 1.15)"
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
    start_xvfb watch
    start_xvfb drift
    start_xvfb long
    local home=$work/watch-home drift_home=$work/drift-home long_home=$work/long-home display drift_display long_display
    display=$(cat "$work/watch.display")
    drift_display=$(cat "$work/drift.display")
    long_display=$(cat "$work/long.display")
    make_home "$home"
    make_home "$drift_home"
    make_home "$long_home"

    launch_shimmed "$drift_home" "$drift_display" "$work/drift-ticks" "$work/drift.err"
    drift_pid=$launched
    if ! DISPLAY=$drift_display "$bin/bench-x-player" --watch >"$work/drift-player.out" 2>&1; then
        echo "drift: the player could not press Time: $(cat "$work/drift-player.out")" >&2
        return
    fi
    drift_started=$(now_ns)

    launch "$home" "$display" /dev/null "$work/watch-program.err" "$program"
    watch_program_pid=$launched
    if ! DISPLAY=$display "$bin/bench-x-player" --watch >"$work/watch-player.out" 2>&1; then
        echo "watch: the player could not press Time: $(cat "$work/watch-player.out")" >&2
        return
    fi
    launch "$home" "$display" /dev/null /dev/null "$bin/bench-bare-qt" --watch
    watch_bare_pid=$launched

    launch "$long_home" "$long_display" /dev/null "$work/long-program.err" "$program"
    long_program_pid=$launched
    DISPLAY=$long_display "$bin/bench-x-player" --play "$seconds" --seed 11 >"$work/long-player.out" 2>&1 &
    long_player_pid=$!
    other_pids+=("$long_player_pid")
    wait_ready "$work/long-player.out" "$long_player_pid" || echo "long play: the player did not come up" >&2
    launch "$long_home" "$long_display" /dev/null /dev/null "$bin/bench-bare-qt"
    long_bare_pid=$launched
    sleep 1

    # CPU of both watches, one figure a window: a minute, or 20 s in the short
    # run; perf counts to the microsecond, /proc/PID/stat to the tick.
    window=60
    windows=$watch_minutes
    if ((quick)); then
        window=20
        windows=3
    fi
    watch_by_perf=0
    if have_perf; then
        watch_by_perf=1
        count_cpu "$watch_program_pid" $((window * 1000)) "$work/watch-program-cpu"
        watch_program_counter=$counter
        count_cpu "$watch_bare_pid" $((window * 1000)) "$work/watch-bare-cpu"
        watch_bare_counter=$counter
    fi
    (
        for ((k = 0; k <= windows; k++)); do
            echo "$(now_ns) $(cpu_ms "$watch_program_pid") $(cpu_ms "$watch_bare_pid") $(wakeups "$watch_program_pid") $(wakeups "$watch_bare_pid")"
            ((k < windows)) && sleep "$window"
        done
    ) >"$work/watch-samples" &
    watch_sampler_pid=$!
    other_pids+=("$watch_sampler_pid")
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
    wait "$watch_sampler_pid" || true
    wait "$long_player_pid" || true
    local long_rss long_bare_rss
    long_rss=$(peak_rss_kib "$long_program_pid")
    long_bare_rss=$(peak_rss_kib "$long_bare_pid")
    local drift_ended
    drift_ended=$(now_ns)
    if ((watch_by_perf)); then
        end_process "$watch_program_counter"
        end_process "$watch_bare_counter"
    fi
    local pid
    for pid in "$drift_pid" "$watch_program_pid" "$watch_bare_pid" "$long_program_pid" "$long_bare_pid"; do
        end_process "$pid"
    done
    stop_xvfb watch
    stop_xvfb drift
    stop_xvfb long

    # Milliseconds of CPU and wake-ups per minute in each window.
    awk -v w="$window" 'NR > 1 { dt = ($1 - t) / 6e10; printf "%.3f %.3f %.1f %.1f\n", ($2 - p) / dt, ($3 - b) / dt, ($4 - wp) / dt, ($5 - wb) / dt }
         { t = $1; p = $2; b = $3; wp = $4; wb = $5 }' "$work/watch-samples" >"$work/watch-per-minute"
    local source="/proc/PID/stat, 10 ms ticks"
    if ((watch_by_perf)); then
        source="perf task-clock"
        paste -d' ' <(counted_cpu "$work/watch-program-cpu" | awk -v w="$window" '{ printf "%.3f\n", $1 * 60 / w }') \
            <(counted_cpu "$work/watch-bare-cpu" | awk -v w="$window" '{ printf "%.3f\n", $1 * 60 / w }') |
            head -n "$windows" >"$work/watch-cpu-per-minute"
    else
        awk '{ print $1, $2 }' "$work/watch-per-minute" >"$work/watch-cpu-per-minute"
    fi
    local pm plo phi pn bm blo bhi r
    read -r pm plo phi pn < <(awk '{ print $1 }' "$work/watch-cpu-per-minute" | median_min_max)
    read -r bm blo bhi _ < <(awk '{ print $2 }' "$work/watch-cpu-per-minute" | median_min_max)
    r=$(ratio "$pm" "$bm")
    add_row "$f_idle, $pn windows of $window s ($source)" \
        "$(mmm "$pm" "$plo" "$phi" %.2f) ms/min ($(awk -v m="$pm" 'BEGIN { printf "%.4f", m / 600 }') % of a core)" \
        "bare watch $(mmm "$bm" "$blo" "$bhi" %.2f) ms/min" "$r" "<= 1.2x bare watch" "$(holds "$r" '<=' 1.2)"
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
    add_row "$drift_figure" "$verdict" "1000 ms rhythm" "-" "none lost or doubled" "$met"

    r=$(ratio "$long_rss" "$long_bare_rss")
    add_row "$f_long (xdotool player)" "$(mib "$long_rss") MiB" "bare window $(mib "$long_bare_rss") MiB" "$r" \
        "<= 1.15x bare window" "$(holds "$r" '<=' 1.15)"
}

# Game B under an automatic player, three times: on one display the program
# played through xdotool, for its CPU; on another the program with the tick
# shim played the same way, for the lateness of its wake-ups, and beside it
# both baselines on a Game B's deadlines: a precise Qt timer and the kernel's
# clock_nanosleep with an absolute deadline.
bench_play() {
    local f_late="Tick lateness of the real program (tick shim), Game B by xdotool player (Xvfb)" f_cpu="Cost in play: CPU during Game B (Xvfb)"
    if ! have_program; then
        missing_program_row "$f_late" "p99 <= 1.5x kernel"
        missing_program_row "$f_cpu" "<= 0.3 % of a core"
        return
    fi
    local run seconds=$play_seconds
    : >"$work/play-cpu"
    : >"$work/play-late"
    : >"$work/qt-late"
    : >"$work/kernel-late"
    for ((run = 1; run <= play_runs; run++)); do
        start_xvfb "play$run"
        start_xvfb "ticks$run"
        local display ticks_display home=$work/play-home-$run ticks_home=$work/ticks-home-$run
        display=$(cat "$work/play$run.display")
        ticks_display=$(cat "$work/ticks$run.display")
        make_home "$home"
        make_home "$ticks_home"
        game_schedule "$run" "$seconds" "$work/schedule-$run"

        launch "$home" "$display" /dev/null "$work/play-program-$run.err" "$program"
        local program_pid=$launched
        launch_shimmed "$ticks_home" "$ticks_display" "$work/play-ticks-$run" "$work/play-ticks-$run.err"
        local ticks_pid=$launched
        DISPLAY=$ticks_display "$bin/bench-x-player" --play "$seconds" --seed $((run + 100)) \
            >"$work/ticks-player-$run.out" 2>&1 &
        local ticks_player_pid=$!
        other_pids+=("$ticks_player_pid")
        wait_ready "$work/ticks-player-$run.out" "$ticks_player_pid" || echo "play $run: the player of the shimmed program did not come up" >&2
        launch "$ticks_home" "$ticks_display" /dev/null /dev/null \
            "$bin/bench-bare-qt" --schedule "$work/schedule-$run" --log "$work/qt-ticks-$run" --quit-after $(((seconds + 4) * 1000))
        local bare_pid=$launched
        "$bin/bench-kernel-sleeper" "$work/schedule-$run" "$work/kernel-ticks-$run" &
        local kernel_pid=$!
        other_pids+=("$kernel_pid")

        # The player prints "ready" once PLAY has brought the device on screen.
        local cpu0="" t0="" player_out=$work/play-player-$run.out
        DISPLAY=$display "$bin/bench-x-player" --play "$seconds" --seed "$run" >"$player_out" 2>&1 &
        local player_pid=$!
        other_pids+=("$player_pid")
        if wait_ready "$player_out" "$player_pid"; then
            t0=$(now_ns)
            cpu0=$(cpu_ms "$program_pid")
        fi
        wait "$player_pid" || true
        if [[ -n $t0 ]]; then
            local t1 cpu1
            t1=$(now_ns)
            cpu1=$(cpu_ms "$program_pid")
            awk -v c="$cpu1" -v c0="$cpu0" -v t=$((t1 - t0)) 'BEGIN { printf "%.4f\n", 100 * (c - c0) * 1e6 / t }' >>"$work/play-cpu"
        else
            echo "play $run: the player did not come up: $(cat "$player_out")" >&2
        fi
        end_process "$program_pid"
        wait "$ticks_player_pid" || true
        end_process "$ticks_pid"
        wait "$bare_pid" || true
        wait "$kernel_pid" || true
        lateness "$work/play-ticks-$run" | percentiles >>"$work/play-late"
        lateness "$work/qt-ticks-$run" | percentiles >>"$work/qt-late"
        lateness "$work/kernel-ticks-$run" | percentiles >>"$work/kernel-late"
        stop_xvfb "play$run"
        stop_xvfb "ticks$run"
    done

    local column name=(x p50 p99 max) pm plo phi km klo khi qm qlo qhi r target met
    for column in 1 2 3; do
        read -r pm plo phi _ < <(awk -v c=$column '{ print $c }' "$work/play-late" | median_min_max)
        read -r km klo khi _ < <(awk -v c=$column '{ print $c }' "$work/kernel-late" | median_min_max)
        read -r qm qlo qhi _ < <(awk -v c=$column '{ print $c }' "$work/qt-late" | median_min_max)
        r=$(ratio "$pm" "$km")
        target="-"
        met="-"
        case $column in
        2) target="<= 1.5x kernel"; met=$(holds "$r" '<=' 1.5) ;;
        3) target="<= 1.5x kernel max"; met=$(holds "$r" '<=' 1.5) ;;
        esac
        local label="$f_late: ${name[column]}"
        ((column == 1)) && label="$label ($(awk '{ n += $4 } END { print n }' "$work/play-late") wake-ups in $play_runs runs of $seconds s, median [min-max] of the runs)"
        add_row "$label" "$(mmm "$pm" "$plo" "$phi" %.3f) ms" \
            "clock_nanosleep $(mmm "$km" "$klo" "$khi" %.3f) ms; Qt precise timer $(mmm "$qm" "$qlo" "$qhi" %.3f) ms" \
            "$r" "$target" "$met"
    done

    read -r pm plo phi _ < <(median_min_max <"$work/play-cpu")
    add_row "$f_cpu, real program, xdotool player, $play_runs x $seconds s (/proc/PID/stat)" \
        "$(mmm "$pm" "$plo" "$phi" %.3f) % of a core" "-" "-" "<= 0.3 % of a core" "$(holds "$pm" '<=' 0.3)"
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
    start_xvfb soundmem
    local display home=$work/soundmem-home
    display=$(cat "$work/soundmem.display")
    make_home "$home"
    printf '[Software\\Quillbeck\\Gulpmaw]\nSoundMode=0\nFirstRun=1\n' >"$home/config/Quillbeck/Gulpmaw.ini"
    launch "$home" "$display" /dev/null "$work/soundmem.err" "$program"
    local program_pid=$launched
    DISPLAY=$display "$bin/bench-x-player" --play "$play_seconds" --seed 21 >"$work/soundmem-player.out" 2>&1 &
    local player_pid=$!
    other_pids+=("$player_pid")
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
}

# Key to screen through the X server: an XTest key press to the device window
# to its first damage, press by press in turn with the bare window, whose
# label changes at each key press, on one display.
bench_key_to_screen() {
    local figure="Key to screen: XTest press to XDamage of the window (Xvfb)"
    if ! have_program; then
        missing_program_row "$figure" "p99 <= 1.1x bare window"
        return
    fi
    start_xvfb keys
    local display home=$work/keys-home presses=300
    ((quick)) && presses=100
    display=$(cat "$work/keys.display")
    make_home "$home"
    launch "$home" "$display" /dev/null "$work/keys-program.err" "$program"
    local program_pid=$launched
    if ! DISPLAY=$display "$bin/bench-x-player" --watch >"$work/keys-player.out" 2>&1; then
        add_row "$figure" "not measured: the player could not bring the device on screen" "-" "-" "p99 <= 1.1x bare window" "n/a"
        end_process "$program_pid"
        stop_xvfb keys
        return
    fi
    launch "$home" "$display" /dev/null /dev/null "$bin/bench-bare-qt"
    local bare_pid=$launched
    sleep 1
    DISPLAY=$display "$bin/bench-key-to-screen" "$presses" "$device_caption" "$bare_caption" \
        >"$work/keys" 2>"$work/keys.err" || true
    end_process "$program_pid"
    end_process "$bare_pid"
    stop_xvfb keys
    local p50 p99 max n b50 b99 bmax r
    read -r p50 p99 max n < <(awk '$1 == "a" { print $2 }' "$work/keys" | percentiles)
    read -r b50 b99 bmax _ < <(awk '$1 == "b" { print $2 }' "$work/keys" | percentiles)
    r=$(ratio "$p99" "$b99")
    add_row "$figure, $n presses ($(cat "$work/keys.err" | sed 's/^bench-key-to-screen: //'))" \
        "p50 $p50 ms, p99 $p99 ms, max $max ms" "bare window p50 $b50 ms, p99 $b99 ms, max $bmax ms" "$r" \
        "p99 <= 1.1x bare window" "$(holds "$r" '<=' 1.1)"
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
    # Fields: name, iterations, real_time, cpu_time, unit, ..., area_px, exact, paint_ns.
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
        local m lo hi paint area exact r
        read -r m lo hi paint area exact < <(awk -F, -v b="BM_Repaint$bench" '
            index($0, b) && /_median/ { m = $3; p = $13; a = $11; e = $12 }
            index($0, b) && /_min/ { lo = $3 }
            index($0, b) && /_max/ { hi = $3 }
            END { print m, lo, hi, p, a, e }' "$work/repaint.csv")
        r=$(ratio "$m" "$full")
        local met
        met=$(holds "$r" '<=' 0.10)
        [[ $exact == 1 ]] || met=NO
        add_row "$figure: $label; area $area px, $( [[ $exact == 1 ]] && echo "exactly the changed controls" || echo "NOT only the changed controls")" \
            "$(mmm "$(awk -v t="$m" 'BEGIN { print t / 1000 }')" "$(awk -v t="$lo" 'BEGIN { print t / 1000 }')" \
            "$(awk -v t="$hi" 'BEGIN { print t / 1000 }')" %.2f) us (paint handler $(awk -v t="$paint" 'BEGIN { printf "%.2f", t / 1000 }') us)" \
            "full window, $farea px: $(mmm "$(awk -v t="$full" 'BEGIN { print t / 1000 }')" "$(awk -v t="$fmin" 'BEGIN { print t / 1000 }')" \
            "$(awk -v t="$fmax" 'BEGIN { print t / 1000 }')" %.1f) us (paint handler $(awk -v t="$fpaint" 'BEGIN { printf "%.1f", t / 1000 }') us)" \
            "$r" "<= 0.10x full, changed rects only" "$met"
    done
}
