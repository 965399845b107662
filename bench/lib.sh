# Helpers of ./bench: displays, program runs, statistics and the table.
# Sourced; expects $work (a temporary folder) and $bin (the bench binaries).

xvfb_pids=()
other_pids=()

cleanup_all() {
    local pid
    for pid in "${other_pids[@]}" "${xvfb_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${other_pids[@]}" "${xvfb_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

# Starts an Xvfb of our own on a free display and prints its display name.
# Run it as `start_xvfb name` and read the display from $work/name.display:
# the server must stay a child of this shell to be cleaned up.
start_xvfb() {
    local label=$1 number
    for number in $(seq 140 240); do
        [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
        Xvfb ":$number" -screen 0 1024x768x24 -noreset -nolisten tcp >"$work/xvfb-$label.log" 2>&1 &
        local pid=$!
        local _
        for _ in $(seq 100); do
            [[ -e /tmp/.X11-unix/X$number ]] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if [[ -e /tmp/.X11-unix/X$number ]] && kill -0 "$pid" 2>/dev/null; then
            xvfb_pids+=("$pid")
            echo "$pid" >"$work/$label.xvfb-pid"
            echo ":$number" >"$work/$label.display"
            return 0
        fi
        wait "$pid" 2>/dev/null || true
    done
    echo "no free X display for $label" >&2
    return 1
}

stop_xvfb() {
    local label=$1 pid
    pid=$(cat "$work/$label.xvfb-pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# A fresh home whose settings store preselects "(no sound)" and holds the
# first-run mark, so that PLAY goes straight to the device.
make_home() {
    local home=$1
    mkdir -p "$home/config/Quillbeck" "$home/runtime"
    chmod 700 "$home/runtime"
    printf '[Software\\Quillbeck\\Gulpmaw]\nSoundMode=2\nFirstRun=1\n' >"$home/config/Quillbeck/Gulpmaw.ini"
}

# The environment of a program under test: its own home, no sound device.
program_env() {
    local home=$1 display=$2
    echo "HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime DISPLAY=$display" \
        "QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy"
}

now_ns() {
    local t=${EPOCHREALTIME/./}
    echo "${t}000"
}

# Milliseconds on the CPU of a whole process so far, every thread it ever ran
# included (the kernel keeps the time of threads that ended), from
# /proc/PID/stat: user and system time, in clock ticks.
cpu_ms() {
    local pid=$1 hz
    hz=$(getconf CLK_TCK)
    awk -v hz="$hz" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / hz }' /proc/"$pid"/stat
}

# Whether perf can count a process's task clock here (it gives the CPU time to
# the microsecond where /proc/PID/stat has ticks of 10 ms).
have_perf() {
    command -v perf >/dev/null && perf stat -e task-clock -x, true >/dev/null 2>&1
}

# Counts a process's CPU from now on in windows of MS milliseconds, into
# FILE: one "milliseconds" a line. In the background; $counter is its pid.
#   count_cpu PID MS FILE
count_cpu() {
    local pid=$1 ms=$2 out=$3
    perf stat -e task-clock -x, -I "$ms" -p "$pid" -o "$out.perf" >/dev/null 2>&1 &
    counter=$!
    other_pids+=("$counter")
}

# The windows of a count_cpu file as milliseconds of CPU a line.
counted_cpu() {
    awk -F, '$4 == "task-clock" && $2 != "<not counted>" { print $2 } $4 == "task-clock" && $2 == "<not counted>" { print 0 }' "$1.perf"
}

# Times the threads of a process went to sleep and were woken: the voluntary
# context switches of every thread alive now.
wakeups() {
    local pid=$1
    cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

peak_rss_kib() {
    awk '/^VmHWM:/ {print $2}' /proc/"$1"/status
}

# One number a line in, "median min max count" out.
median_min_max() {
    sort -g | awk '{a[NR] = $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
        print m, a[1], a[NR], NR }'
}

# One number a line in, "p50 p99 max count" out (nearest rank).
percentiles() {
    sort -g | awk 'function rank(p,  r) { r = int(p * NR); if (r < p * NR) r++; if (r < 1) r = 1; return a[r] }
        {a[NR] = $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        print rank(0.50), rank(0.99), a[NR], NR }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0 || a == "nan" || b == "nan") print "-"; else printf "%.2f", a / b }'
}

# Whether a comparison holds: `holds 1.2 '<=' 1.3`.
holds() {
    awk -v a="$1" -v op="$2" -v b="$3" 'BEGIN {
        if (a == "-" || a == "nan" || a == "") { print "n/a"; exit }
        ok = (op == "<=") ? (a + 0 <= b + 0) : (op == ">=") ? (a + 0 >= b + 0) : (op == "<") ? (a + 0 < b + 0) : (a + 0 == b + 0)
        print ok ? "yes" : "NO" }'
}

rows=()
# add_row FIGURE MEASURED BASELINE RATIO TARGET MET
add_row() {
    rows+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'"$5"$'\t'"$6")
}

print_table() {
    {
        printf 'Figure\tMeasured (median [min-max])\tBaseline\tRatio\tTarget\tMet\n'
        printf '%s\n' "${rows[@]}"
    } | awk -F'\t' '
        { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NR; if (NF > nf) nf = NF }
        END {
            for (r = 1; r <= n; r++) {
                line = ""
                for (i = 1; i <= nf; i++) line = line sprintf("%-" w[i] "s", cell[r, i]) (i < nf ? " | " : "")
                print line
                if (r == 1) { sep = ""; for (i = 1; i <= nf; i++) { s = ""; for (k = 0; k < w[i]; k++) s = s "-"; sep = sep s (i < nf ? "-|-" : "") } print sep }
            }
        }'
}

# "12.3 [11.0-15.2]" from "median min max".
mmm() {
    awk -v m="$1" -v lo="$2" -v hi="$3" -v f="${4:-%.1f}" 'BEGIN {
        if (m == "nan") { print "n/a"; exit }
        printf f " [" f "-" f "]", m, lo, hi }'
}
