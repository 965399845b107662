# Helpers of ./bench: displays, program runs, statistics and the table.
# Sourced; expects $work (a temporary folder) and $bin (the bench binaries).

xvfb_pids=()
other_pids=()

# The cores of the figure being taken: the program and its baseline run on
# $program_core, the X server and the input player on $server_core; "-" when
# the figure is not pinned. Named in the table's last column.
program_core=""
server_core=""
cores_now="-"
# The commands' prefixes that pin to those cores (taskset execs the
# command: the process id stays the command's); empty when not pinned.
program_pin=()
server_pin=()
# The third fastest core, for what runs beside a figure without being part of
# it (the background minutes' other programs); the server's when there is none.
neighbour_pin=()

# The cores this shell may run on, one a line.
allowed_cores() {
    taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; c++) print c }'
}

# Chooses the two fastest cores at this moment, each timed on a short loop
# of integer work (bench-calibrate, the best of three): the fastest for the
# program and its baseline, the next for the X server and the player. The
# program and its baseline then run back to back on the same core.
pick_cores() {
    local core
    for core in $(allowed_cores); do
        echo "$(taskset -c "$core" "$bin/bench-calibrate") $core"
    done | sort -n >"$work/cores"
    program_core=$(awk 'NR == 1 { print $2 }' "$work/cores")
    server_core=$(awk 'NR == 2 { print $2 }' "$work/cores")
    [[ -n $server_core ]] || server_core=$program_core
    cores_now="$program_core / $server_core"
    program_pin=(taskset -c "$program_core")
    server_pin=(taskset -c "$server_core")
    neighbour_core=$(awk 'NR == 3 { print $2 }' "$work/cores")
    neighbour_pin=(taskset -c "${neighbour_core:-$server_core}")
    echo "  cores: $program_core for the program and its baseline, $server_core for the X server and the player ($(awk '{ printf "%s%s: %s us", sep, $2, $1; sep = ", " }' "$work/cores"))" >&2
}

unpin() {
    program_core=""
    server_core=""
    cores_now="-"
    program_pin=()
    server_pin=()
    neighbour_pin=()
}

# Runs "$@" with the program's and the server's pins both on the neighbours'
# core.
on_neighbour_core() {
    local program_saved=("${program_pin[@]}") server_saved=("${server_pin[@]}")
    program_pin=("${neighbour_pin[@]}")
    server_pin=("${neighbour_pin[@]}")
    "$@"
    program_pin=("${program_saved[@]}")
    server_pin=("${server_saved[@]}")
}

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
        "${server_pin[@]}" Xvfb ":$number" -screen 0 1024x768x24 -noreset -nolisten tcp >"$work/xvfb-$label.log" 2>&1 &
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

# Nanoseconds on the CPU of every thread of a process alive now, from
# /proc/PID/task/*/schedstat (the process's own schedstat is its main
# thread's alone): to the nanosecond, where /proc/PID/stat counts 10 ms ticks.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'
}

# Voluntary context switches of one thread of a process, by its name.
#   thread_wakeups PID NAME
thread_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        if [[ $(cat "$task/comm" 2>/dev/null) == "$2" ]]; then
            awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status" 2>/dev/null || true
        fi
    done | awk '{ n += $1 } END { print n + 0 }'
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

# The 95 % interval of a median by the order of the samples (no shape
# assumed): "median lo hi count" from one number a line; below six samples
# the interval is the whole range.
median_interval() {
    sort -g | awk '{a[NR] = $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
        lo = int(NR / 2 - 0.98 * sqrt(NR)); hi = int(NR / 2 + 1 + 0.98 * sqrt(NR) + 0.999)
        if (lo < 1 || NR < 6) lo = 1
        if (hi > NR || NR < 6) hi = NR
        print m, a[lo], a[hi], NR }'
}

# The 95 % interval of a mean (Student's t, the samples taken as normal):
# "mean lo hi count" from one number a line: with a few paired runs it is
# narrower than a median's, whose interval is then the whole range.
mean_interval() {
    awk '{a[NR] = $1; s += $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        m = s / NR
        if (NR < 2) { print m, m, m, NR; exit }
        for (i = 1; i <= NR; i++) v += (a[i] - m) ^ 2
        split("12.71 4.30 3.18 2.78 2.57 2.45 2.36 2.31 2.26 2.23 2.20 2.18 2.16 2.14 2.13 2.12 2.11 2.10 2.09 2.09", t, " ")
        q = NR - 1 <= 20 ? t[NR - 1] : 1.96
        h = q * sqrt(v / (NR - 1) / NR)
        print m, m - h, m + h, NR }'
}

# The same for a quantile P (0.99 ...): "quantile lo hi count", nearest rank.
quantile_interval() {
    sort -g | awk -v p="$1" 'function at(r) { r = int(r); if (r < 1) r = 1; if (r > NR) r = NR; return a[r] }
        {a[NR] = $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        r = p * NR; if (r > int(r)) r = int(r) + 1
        d = 1.96 * sqrt(NR * p * (1 - p))
        print at(r), at(r - d), at(r + d + 0.999), NR }'
}

# Whether the half-width of "median lo hi" is within FRACTION of the median.
tight() {
    awk -v m="$1" -v lo="$2" -v hi="$3" -v f="$4" 'BEGIN { exit !(m > 0 && (hi - lo) / 2 <= f * m) }'
}

# "1.05 [1.03-1.07]" from "median lo hi".
with_interval() {
    awk -v m="$1" -v lo="$2" -v hi="$3" -v f="${4:-%.2f}" 'BEGIN {
        if (m == "nan" || m == "") { print "-"; exit }
        printf f " [" f "-" f "]", m, lo, hi }'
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
# add_row FIGURE MEASURED BASELINE RATIO TARGET MET; the cores of the moment
# follow. The figures of a short run (--quick) say so.
add_row() {
    local figure=$1
    ((${quick:-0})) && figure="(quick) $figure"
    rows+=("$figure"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'"$5"$'\t'"$6"$'\t'"$cores_now")
}

print_table() {
    {
        printf 'Figure\tMeasured (median [min-max])\tBaseline\tRatio [95 %% interval]\tTarget\tMet\tCores (program / X server)\n'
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
