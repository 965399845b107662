# Benchmarks of ./bench for the store's names and a playback's end. Sourced
# after lib.sh.

# A script of 200,000 distinct store names (4.6 MB) through the whole replay
# process, exec to exit; the baseline is the same process on a script of no
# store at all. Five runs each, the first of each not counted.
bench_store_names() {
    local names=$work/names.script empty=$work/no-names.script i start end
    awk 'BEGIN { for (i = 0; i < 200000; i++) printf "store Name%d %d\n", i, i; print "end 100" }' >"$names"
    echo "end 100" >"$empty"
    : >"$work/names-times"
    : >"$work/no-names-times"
    for ((i = 0; i < 6; i++)); do
        for script in names no-names; do
            start=$(now_ns)
            "$replay" "$work/$script.script" >/dev/null
            end=$(now_ns)
            ((i > 0)) && echo $(((end - start) / 1000000)) >>"$work/$script-times"
        done
    done
    local m lo hi b blo bhi
    read -r m lo hi _ < <(median_min_max <"$work/names-times")
    read -r b blo bhi _ < <(median_min_max <"$work/no-names-times")
    add_row "Store names: a script of 200,000 distinct names (4.6 MB) replayed, exec to exit" "$(mmm "$m" "$lo" "$hi" "%.0f") ms" \
        "$(mmm "$b" "$blo" "$bhi" "%.0f") ms (no names)" "$(ratio "$m" "$b")" "< 5000 ms" "$(holds "$m" '<' 5000)"
}

# SIGTERM to a playback of 10,000 links at moment 0 until the process is
# gone, the launcher being mapped; the baseline is the same on a script of
# no events. Five runs each, alternating.
bench_playback_end() {
    start_xvfb playback || { add_row "Playback's end after SIGTERM" "failed: no display" "-" "-" "<= 100 ms" "NO"; return; }
    local display home=$work/playback-home i
    display=$(cat "$work/playback.display")
    make_home "$home"
    {
        echo 'store FirstRun 1'
        for ((i = 0; i < 5000; i++)); do printf 'at 0 link La_Http\nat 0 link La_Email\n'; done
        echo 'end 600000'
    } >"$work/links.script"
    printf 'store FirstRun 1\nend 600000\n' >"$work/quiet.script"
    : >"$work/links-end"
    : >"$work/quiet-end"
    for ((i = 0; i < 5; i++)); do
        for script in links quiet; do
            (cd "$run_folder" && exec env $(program_env "$home" "$display") "$program" --play "$work/$script.script") \
                >/dev/null 2>&1 &
            local pid=$! start end
            DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^About Chompalot\.\.\.$' >/dev/null 2>&1
            start=$(now_ns)
            kill -TERM "$pid"
            wait "$pid" 2>/dev/null
            end=$(now_ns)
            echo $(((end - start) / 1000000)) >>"$work/$script-end"
        done
    done
    stop_xvfb playback
    local m lo hi b blo bhi
    read -r m lo hi _ < <(median_min_max <"$work/links-end")
    read -r b blo bhi _ < <(median_min_max <"$work/quiet-end")
    add_row "Playback's end: SIGTERM to exit while 10,000 links at moment 0 play" "$(mmm "$m" "$lo" "$hi" "%.0f") ms" \
        "$(mmm "$b" "$blo" "$bhi" "%.0f") ms (no events)" "$(ratio "$m" "$b")" "<= 100 ms" "$(holds "$m" '<=' 100)"
}
