# Benchmarks of ./bench that run the real program, or the frontend's own
# windows, on an X display of their own. Sourced after lib.sh.

have_program() { [[ -x $program ]]; }

missing_program_row() {
    add_row "$1" "not measured: the program is not built" "-" "-" "$2" "n/a"
}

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

# Lateness (actual - due) of every tick in a log of "due actual ..." lines.
lateness() {
    awk '$1 != "#" { print $2 - $1 }' "$@"
}

# The deadlines of a Game B of about a minute, as the replay schedules them:
# the bare timer's schedule, at the intervals the game uses.
game_schedule() {
    local seed=$1 out=$2 script=$work/schedule-$1.script
    "$scripted_player" --game B --duration 70000 --seed "$seed" -o "$script"
    "$replay" "$script" | awk '$2 ~ /^Timer/ && $1 >= 1000 && $1 <= 66000 { print $1 }' >"$out"
}

# Start-up: exec to the launcher mapped, against a bare dialog, alternating.
bench_startup() {
    local figure="Start-up: exec to launcher mapped (Xvfb)" target="<= 1.3x baseline"
    if ! have_program; then
        missing_program_row "$figure" "$target"
        return
    fi
    start_xvfb startup
    local display home=$work/startup-home runs=15 i
    display=$(cat "$work/startup.display")
    make_home "$home"
    : >"$work/startup-program"
    : >"$work/startup-bare"
    # The first of each warms the page cache and is not counted.
    for ((i = 0; i <= runs; i++)); do
        local a b
        a=$(in_session "$home" "$display" "$bin/bench-map-wait" --caption "About Chompalot..." -- "$program" 2>/dev/null) || a=""
        b=$(in_session "$home" "$display" "$bin/bench-map-wait" --caption "Bare dialog" -- "$bin/bench-bare-qt" 2>/dev/null) || b=""
        ((i == 0)) && continue
        [[ -n $a ]] && echo "$a" >>"$work/startup-program"
        [[ -n $b ]] && echo "$b" >>"$work/startup-bare"
    done
    stop_xvfb startup
    local pm plo phi pn bm blo bhi
    read -r pm plo phi pn < <(median_min_max <"$work/startup-program")
    read -r bm blo bhi _ < <(median_min_max <"$work/startup-bare")
    local r
    r=$(ratio "$pm" "$bm")
    add_row "$figure, $pn runs" "$(mmm "$pm" "$plo" "$phi") ms" "bare dialog $(mmm "$bm" "$blo" "$bhi") ms" \
        "$r" "$target" "$(holds "$r" '<=' 1.3)"
}

# The watch, ten minutes (one with --quick) in the background while the rest
# runs: the real program after PLAY and a Time press, and the bare program
# with its 1 s timer, on one display, for the idle cost; the frontend's own
# event loop in mode 1 on another, for the clock's drift in real time.
start_watch_session() {
    watch_ok=0
    if ! have_program; then
        return
    fi
    local seconds=$((watch_minutes * 60))
    start_xvfb watch
    start_xvfb drift
    local home=$work/watch-home drift_home=$work/drift-home display drift_display
    display=$(cat "$work/watch.display")
    drift_display=$(cat "$work/drift.display")
    make_home "$home"
    make_home "$drift_home"

    launch "$drift_home" "$drift_display" /dev/null "$work/drift.err" \
        "$bin/bench-qt-ticks" --seconds $((seconds + 5)) --log "$work/drift-ticks"
    drift_pid=$launched
    if ! DISPLAY=$drift_display "$bin/bench-x-player" --watch >"$work/drift-player.out" 2>&1; then
        echo "drift: the player could not press Time: $(cat "$work/drift-player.out")" >&2
        return
    fi

    launch "$home" "$display" /dev/null "$work/watch-program.err" "$program"
    watch_program_pid=$launched
    if ! DISPLAY=$display "$bin/bench-x-player" --watch >"$work/watch-player.out" 2>&1; then
        echo "watch: the player could not press Time: $(cat "$work/watch-player.out")" >&2
        return
    fi
    launch "$home" "$display" /dev/null /dev/null \
        "$bin/bench-bare-qt" --every 1000 --log "$work/watch-bare-ticks" --quit-after $(((seconds + 5) * 1000))
    watch_bare_pid=$launched
    sleep 1

    # CPU of both, one sample a window: a minute, or 20 s in the short run.
    local window=60 windows=$watch_minutes
    if ((quick)); then
        window=20
        windows=3
    fi
    (
        for ((k = 0; k <= windows; k++)); do
            echo "$(now_ns) $(cpu_ns "$watch_program_pid") $(cpu_ns "$watch_bare_pid")"
            ((k < windows)) && sleep "$window"
        done
    ) >"$work/watch-cpu" &
    watch_sampler_pid=$!
    other_pids+=("$watch_sampler_pid")
    watch_ok=1
}

finish_watch_session() {
    local figure="Idle cost: CPU per minute in watch mode 1 (Xvfb)" target="<= 1.5x baseline"
    local drift_figure="Drift, real time: clock ticks over $watch_minutes min in mode 1 (program with a tick log, Xvfb)"
    if ! have_program; then
        missing_program_row "$figure" "$target"
        missing_program_row "$drift_figure" "none lost or doubled, each <= 4 ms late"
        return
    fi
    if ((!watch_ok)); then
        add_row "$figure" "not measured: see the messages above" "-" "-" "$target" "n/a"
        return
    fi
    wait "$watch_sampler_pid" || true
    wait "$drift_pid" || true
    wait "$watch_bare_pid" || true
    kill "$watch_program_pid" 2>/dev/null || true
    wait "$watch_program_pid" 2>/dev/null || true
    stop_xvfb watch
    stop_xvfb drift

    # Milliseconds of CPU per minute in each window.
    awk 'NR > 1 { dt = ($1 - t) / 6e10; printf "%.3f %.3f\n", ($2 - p) / 1e6 / dt, ($3 - b) / 1e6 / dt }
         { t = $1; p = $2; b = $3 }' "$work/watch-cpu" >"$work/watch-cpu-per-minute"
    local pm plo phi pn bm blo bhi r
    read -r pm plo phi pn < <(awk '{ print $1 }' "$work/watch-cpu-per-minute" | median_min_max)
    read -r bm blo bhi _ < <(awk '{ print $2 }' "$work/watch-cpu-per-minute" | median_min_max)
    r=$(ratio "$pm" "$bm")
    add_row "$figure, $pn windows" \
        "$(mmm "$pm" "$plo" "$phi" %.1f) ms/min ($(awk -v m="$pm" 'BEGIN { printf "%.3f", m / 600 }') % of a core)" \
        "bare 1 s timer $(mmm "$bm" "$blo" "$bhi" %.1f) ms/min" "$r" "$target" "$(holds "$r" '<=' 1.5)"

    # The clock ticks 1 ms after the Time press, then every 1000 ms from that
    # tick's own time: its due times from the second on are 1000 ms apart.
    local verdict
    verdict=$(awk '
        $1 == "#" && $2 == "end" { ended = $3; next }
        $3 == "TimerOrologio" { n++; due[n] = $1; late = $2 - $1; if (late > worst) worst = late }
        END {
            off = 0; doubled = 0; lost = 0
            for (i = 3; i <= n; i++) {
                gap = due[i] - due[i - 1]
                if (gap == 0) doubled++
                else if (gap != 1000) { off++; if (gap > 1000) lost += int(gap / 1000) - 1 }
            }
            # Ticks due up to 5 ms before the loop ended must have run.
            expected = n >= 2 ? 2 + int((ended - 5 - due[2]) / 1000) : 0
            if (n < expected) lost += expected - n
            printf "%d ticks (%d due), %d lost, %d doubled, %d off the 1000 ms rhythm, latest %.2f ms late\n", n, expected, lost, doubled, off, worst
            exit (n >= expected && n > 0 && off == 0 && doubled == 0 && lost == 0 && worst <= 4) ? 0 : 1
        }' "$work/drift-ticks") && met=yes || met=NO
    local bp50 bp99 bmax
    read -r bp50 bp99 bmax _ < <(lateness "$work/watch-bare-ticks" | percentiles)
    add_row "$drift_figure" "$verdict" "bare 1 s timer: p99 $bp99 ms, max $bmax ms late" "-" \
        "none lost or doubled, each <= 4 ms late" "$met"
}

# Game B under an automatic player, a minute at a time, three times: the real
# program played through xdotool, for its CPU and memory; at the same time, on
# another display, the program with a tick log played the same way, for the
# lateness of its ticks, and beside it the bare timer at a Game B's deadlines,
# the baseline of both.
bench_play() {
    local f_late="Tick lateness in the event loop, Game B by xdotool player (Xvfb)" f_cpu="Cost in play: CPU during Game B (Xvfb)"
    local f_mem="Memory: peak RSS after 60 s of play"
    if ! have_program; then
        missing_program_row "$f_late" "p99 <= 1.1x baseline, max <= 4 ms"
        missing_program_row "$f_cpu" "< 1 % of a core"
        missing_program_row "$f_mem" "<= 1.3x baseline"
        return
    fi
    local run
    : >"$work/play-cpu"
    : >"$work/play-rss"
    : >"$work/bare-rss"
    : >"$work/play-late"
    : >"$work/bare-late"
    for ((run = 1; run <= play_runs; run++)); do
        start_xvfb "play$run"
        start_xvfb "ticks$run"
        local display ticks_display home=$work/play-home-$run ticks_home=$work/ticks-home-$run
        display=$(cat "$work/play$run.display")
        ticks_display=$(cat "$work/ticks$run.display")
        make_home "$home"
        make_home "$ticks_home"
        game_schedule "$run" "$work/schedule-$run"

        launch "$home" "$display" /dev/null "$work/play-program-$run.err" "$program"
        local program_pid=$launched
        launch "$ticks_home" "$ticks_display" "$work/play-ticks-$run.out" "$work/play-ticks-$run.err" \
            "$bin/bench-qt-ticks" --seconds 64 --log "$work/play-ticks-$run"
        local ticks_pid=$launched
        DISPLAY=$ticks_display "$bin/bench-x-player" --play 60 --seed $((run + 100)) \
            >"$work/ticks-player-$run.out" 2>&1 &
        local ticks_player_pid=$!
        other_pids+=("$ticks_player_pid")
        launch "$ticks_home" "$ticks_display" /dev/null /dev/null \
            "$bin/bench-bare-qt" --schedule "$work/schedule-$run" --log "$work/bare-ticks-$run" --quit-after 64000
        local bare_pid=$launched

        # The player prints "ready" once PLAY has brought the device on screen.
        local cpu0="" t0="" player_out=$work/play-player-$run.out
        DISPLAY=$display "$bin/bench-x-player" --play 60 --seed "$run" >"$player_out" 2>&1 &
        local player_pid=$!
        other_pids+=("$player_pid")
        until grep -q '^ready' "$player_out" || ! kill -0 "$player_pid" 2>/dev/null; do
            sleep 0.02
        done
        if grep -q '^ready' "$player_out"; then
            t0=$(now_ns)
            cpu0=$(cpu_ns "$program_pid")
        fi
        wait "$player_pid" || true
        if [[ -n $t0 ]]; then
            local t1 cpu1
            t1=$(now_ns)
            cpu1=$(cpu_ns "$program_pid")
            awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.4f\n", 100 * c / t }' >>"$work/play-cpu"
            peak_rss_kib "$program_pid" >>"$work/play-rss"
            peak_rss_kib "$bare_pid" >>"$work/bare-rss"
        else
            echo "play $run: the player did not come up: $(cat "$player_out")" >&2
        fi
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
        wait "$ticks_player_pid" || true
        wait "$ticks_pid" || true
        wait "$bare_pid" || true
        lateness "$work/play-ticks-$run" | percentiles >>"$work/play-late"
        lateness "$work/bare-ticks-$run" | percentiles >>"$work/bare-late"
        stop_xvfb "play$run"
        stop_xvfb "ticks$run"
    done

    local column name pm plo phi bm blo bhi r
    for column in 1 2 3; do
        name=(x p50 p99 max)
        read -r pm plo phi _ < <(awk -v c=$column '{ print $c }' "$work/play-late" | median_min_max)
        read -r bm blo bhi _ < <(awk -v c=$column '{ print $c }' "$work/bare-late" | median_min_max)
        r=$(ratio "$pm" "$bm")
        case $column in
        1) add_row "$f_late: ${name[column]} ($(awk '{ n += $4 } END { print n }' "$work/play-late") ticks in $play_runs runs)" \
            "$(mmm "$pm" "$plo" "$phi" %.3f) ms" "bare timer $(mmm "$bm" "$blo" "$bhi" %.3f) ms" "$r" "-" "-" ;;
        2) add_row "$f_late: ${name[column]}" "$(mmm "$pm" "$plo" "$phi" %.3f) ms" \
            "bare timer $(mmm "$bm" "$blo" "$bhi" %.3f) ms" "$r" "<= 1.1x baseline" "$(holds "$r" '<=' 1.1)" ;;
        3) add_row "$f_late: ${name[column]}" "$(mmm "$pm" "$plo" "$phi" %.3f) ms" \
            "bare timer $(mmm "$bm" "$blo" "$bhi" %.3f) ms" "$r" "<= 4 ms" "$(holds "$phi" '<=' 4)" ;;
        esac
    done

    read -r pm plo phi _ < <(median_min_max <"$work/play-cpu")
    add_row "$f_cpu, real program, xdotool player, $play_runs x 60 s" "$(mmm "$pm" "$plo" "$phi" %.3f) % of a core" "-" "-" \
        "< 1 % of a core" "$(holds "$phi" '<' 1)"

    read -r pm plo phi _ < <(median_min_max <"$work/play-rss")
    read -r bm blo bhi _ < <(median_min_max <"$work/bare-rss")
    r=$(ratio "$pm" "$bm")
    add_row "$f_mem, real program" "$(mmm "$(awk -v k="$pm" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$plo" 'BEGIN { print k / 1024 }')" "$(awk -v k="$phi" 'BEGIN { print k / 1024 }')") MiB" \
        "bare dialog $(mmm "$(awk -v k="$bm" 'BEGIN { print k / 1024 }')" "$(awk -v k="$blo" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$bhi" 'BEGIN { print k / 1024 }')") MiB" "$r" "<= 1.3x baseline" "$(holds "$r" '<=' 1.3)"
}

# Key event to the end of the paint that shows it, in process under Xvfb.
bench_input_to_screen() {
    local figure="Input to screen: key event arrival to end of its paint (Xvfb)"
    if [[ ! -x $bin/bench-input-to-screen ]]; then
        missing_program_row "$figure" "p99 <= 2 ms"
        return
    fi
    start_xvfb input
    local display home=$work/input-home
    display=$(cat "$work/input.display")
    make_home "$home"
    in_session "$home" "$display" "$bin/bench-input-to-screen" 600 >"$work/input-latency" 2>"$work/input.err" || true
    stop_xvfb input
    local p50 p99 max n
    read -r p50 p99 max n < <(percentiles <"$work/input-latency")
    add_row "$figure, $n keys" "p50 $p50 ms, p99 $p99 ms, max $max ms" "-" "-" "p99 <= 2 ms" "$(holds "$p99" '<=' 2)"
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
