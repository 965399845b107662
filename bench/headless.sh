# Benchmarks of ./bench that need no display: headless speed and drift in the
# replay, the sound latency, and a settings write against another copy's
# lock. Sourced after lib.sh.

# An hour of Game B by the scripted player at its own pace, the same script
# every run.
sparse_script() {
    local script=$work/hour.script
    [[ -s $script ]] || "$scripted_player" --game B --duration 3600000 --seed 7 -o "$script"
    echo "$script"
}

# Speed of the whole replay process, exec to exit, on a script: the virtual
# time over the wall time, median of nine runs (the first one not counted),
# on the fastest core of the moment.
#   replay_speed LABEL SCRIPT TARGET
replay_speed() {
    local label=$1 script=$2 target=$3 runs=9 i start end virtual
    virtual=$(awk '$1 == "end" { print $2 }' "$script")
    pick_cores
    "${program_pin[@]}" "$replay" "$script" >/dev/null
    : >"$work/replay-times"
    for ((i = 0; i < runs; i++)); do
        start=$(now_ns)
        "${program_pin[@]}" "$replay" "$script" >/dev/null
        end=$(now_ns)
        echo $(((end - start) / 1000)) >>"$work/replay-times"
    done
    local m lo hi
    read -r m lo hi _ < <(median_min_max <"$work/replay-times")
    # The slowest run gives the least speed.
    local speed slow fast lines keys mouse
    speed=$(awk -v v="$virtual" -v t="$m" 'BEGIN { printf "%.0f", v * 1e3 / t }')
    slow=$(awk -v v="$virtual" -v t="$hi" 'BEGIN { printf "%.0f", v * 1e3 / t }')
    fast=$(awk -v v="$virtual" -v t="$lo" 'BEGIN { printf "%.0f", v * 1e3 / t }')
    lines=$("$replay" "$script" | wc -l)
    read -r keys mouse < <(awk -v v="$virtual" '$1 == "at" && $3 == "key" && $4 == "down" { k++ } $1 == "at" && $3 == "mouse" { m++ }
        END { printf "%.1f %.1f\n", k * 1000 / v, m * 1000 / v }' "$script")
    local met="-"
    [[ $target != "-" ]] && met=$(holds "$speed" '>=' "${target//[^0-9]/}")
    add_row "Headless speed, whole process: $label, $(awk -v v="$virtual" 'BEGIN { printf "%.0f", v / 60000 }') min of Game B, $keys keys/s, $mouse mouse events/s ($lines lines) to /dev/null" \
        "$(awk -v m="$m" -v lo="$lo" -v hi="$hi" 'BEGIN { printf "%.1f ms [%.1f-%.1f]", m / 1000, lo / 1000, hi / 1000 }') = ${speed}x [${slow}x-${fast}x]" \
        "real time" "$speed" "$target" "$met"
    unpin
}

bench_headless_speed() {
    replay_speed "the scripted player's sparse script" "$(sparse_script)" "-"
    replay_speed "the dense script (bench/scripts/dense-hour.script)" "$root/bench/scripts/dense-hour.script" ">= 300000x"
}

# The clock's ticks over 24 hours of watch mode 1 in the replay: the Time
# press at 1000 ms starts the clock, which ticks 1 ms later and then every
# 1000 ms. Checked against that schedule tick by tick.
bench_replay_drift() {
    local script=$work/watch-hour.script
    printf 'at 0 pick 2\nat 0 play\nat 1000 mouse down Puls_Time left 5 5\nat 1080 mouse up Puls_Time left 5 5\nend 86401001\n' >"$script"
    "$replay" "$script" | awk '$2 == "TimerOrologio" { print $1 }' >"$work/replay-clock"
    local verdict
    verdict=$(awk -v expected=86401 '
        { t[NR] = $1 }
        END {
            bad = 0; lost = 0; doubled = 0
            for (i = 1; i <= NR; i++) {
                want = 1001 + (i - 1) * 1000
                if (t[i] != want) bad++
                if (i > 1 && t[i] == t[i - 1]) doubled++
                if (i > 1 && t[i] - t[i - 1] > 1000) lost += int((t[i] - t[i - 1]) / 1000) - 1
            }
            if (NR < expected) lost += expected - NR
            printf "%d ticks of %d, %d off schedule, %d lost, %d doubled\n", NR, expected, bad, lost, doubled
            exit (NR == expected && bad == 0 && lost == 0 && doubled == 0) ? 0 : 1
        }' "$work/replay-clock") && met=yes || met=NO
    add_row "Drift, replay: clock ticks over 24 h of virtual time in mode 1" "$verdict" \
        "1001 + k x 1000 ms" "-" "all on schedule, none lost or doubled" "$met"
}

# Call to the samples entering the mix, through the program's sound engine on
# the disk driver.
bench_sound_latency() {
    local folder=$work/sound home=$work/sound-home
    mkdir -p "$folder"
    make_home "$home"
    (
        cd "$folder"
        env $(program_env "$home" "") SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$folder/mix.raw" \
            "$bin/bench-sound-latency" latency "$folder" 60 >"$work/sound-latency" 2>"$work/sound-latency.err"
    ) || { add_row "Sound latency: play call to first sample in the mix" "failed: $(head -c 200 "$work/sound-latency.err")" "-" "-" "p99 <= 12 ms" "NO"; return; }
    local p50 p99 max n
    read -r p50 p99 max n < <(percentiles <"$work/sound-latency")
    add_row "Sound latency: play call to first sample in the mix (disk driver, 256 frames at 22050 Hz; $n plays)" \
        "p50 $p50 ms, p99 $p99 ms, max $max ms" "-" "-" "p99 <= 12 ms" "$(holds "$p99" '<=' 12)"
}

# The mixer's pace over the watch session's minutes of play, on the disk and
# the dummy driver, in the background.
start_sound_gaps() {
    local driver seconds=$((watch_minutes * 60))
    for driver in disk dummy; do
        local folder=$work/gaps-folder-$driver
        mkdir -p "$folder"
        (
            cd "$folder"
            exec env SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=/dev/null \
                "$bin/bench-sound-latency" gaps "$folder" "$seconds" >"$work/gaps-$driver" 2>"$work/gaps-$driver.err"
        ) &
        other_pids+=("$!")
        eval "gaps_pid_$driver=$!"
    done
}

finish_sound_gaps() {
    local driver pid line
    for driver in disk dummy; do
        eval "pid=\$gaps_pid_$driver"
        wait "$pid" || true
        line=$(cat "$work/gaps-$driver")
        local late
        late=$(sed -n 's/.*late \([0-9]*\).*/\1/p' <<<"$line")
        add_row "Sound: the mixer's pace in $watch_minutes min of play, a sound every 50-300 ms ($driver driver, 256 frames)" \
            "${line:-failed: $(head -c 200 "$work/gaps-$driver.err")}" "one buffer period" "-" \
            "no mix more than a period late" "$( [[ $late == 0 ]] && echo yes || echo NO)"
    done
}

# A settings write while another copy of the program holds the lock, against
# one with the lock free (which replaces and syncs the file): the event loop
# must not notice the other copy.
bench_store_lock() {
    local figure="Settings write while another copy holds the lock (event loop held up)"
    if ! "$bin/bench-store-lock" >"$work/store-lock"; then
        add_row "$figure" "failed" "-" "-" "<= 2 ms at p99" "NO"
        return
    fi
    local free_p50 free_p99 held_p50 held_p99 held_max
    read -r free_p50 free_p99 _ _ < <(awk '$1 == "free" { print $2 }' "$work/store-lock" | percentiles)
    read -r held_p50 held_p99 held_max _ < <(awk '$1 == "held" { print $2 }' "$work/store-lock" | percentiles)
    add_row "$figure" "p50 ${held_p50} us, p99 ${held_p99} us, max ${held_max} us" \
        "lock free: p50 ${free_p50} us, p99 ${free_p99} us" "$(ratio "$held_p50" "$free_p50")" "<= 2 ms at p99" \
        "$(holds "$held_p99" '<=' 2000)"
}

# PLAY's sound start (the engine and the five loads) with five of the
# heaviest files a sample may be, beside the game's own five sounds.
bench_sound_start() {
    local home=$work/sound-start-home
    make_home "$home"
    env $(program_env "$home" "") "$bin/bench-sound-start" "$work/sound-start-own" 5 "$run_folder/SOUND" \
        >"$work/sound-start-own.ms" 2>"$work/sound-start.err" &&
        env $(program_env "$home" "") "$bin/bench-sound-start" "$work/sound-start-heavy" 5 \
            >"$work/sound-start-heavy.ms" 2>>"$work/sound-start.err" ||
        { add_row "PLAY's sound start, five of the heaviest sound files" "failed: $(head -c 200 "$work/sound-start.err")" "-" "-" "< 1000 ms" "NO"; return; }
    local om olo ohi hm hlo hhi
    read -r om olo ohi _ < <(median_min_max <"$work/sound-start-own.ms")
    read -r hm hlo hhi _ < <(median_min_max <"$work/sound-start-heavy.ms")
    add_row "PLAY's sound start: init and five loads of 10 s of 8-channel float at 48 kHz, 15 MB each (dummy driver)" \
        "$hm ms [$hlo-$hhi]" "the game's own five: $om ms [$olo-$ohi]" "$(ratio "$hm" "$om")" "max < 1000 ms" \
        "$(holds "$hhi" '<' 1000)"
}
