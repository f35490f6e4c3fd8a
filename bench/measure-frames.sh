#!/bin/bash
# What a frame costs while the arrow swings, under Xvfb with openbox: the
# processor time per frame of the game process and of the X server, with
# presenting on and switched off (the floor of a tick: the same ticks, drawn
# but never shown), side by side in one run, for each case:
#  - the design size (688x450) at "Moyenne" (25 ms) and at the fastest speed
#    (1 ms, so one tick per refresh of the display);
#  - maximised on a 3840x2160 screen at scale 1;
#  - maximised on a 2560x1600 screen at scale 2 (QT_SCALE_FACTOR=2).
# Each maximised case is then compared with the design size at "Moyenne",
# measured in turn with it on the same screen.
# The game (build/bench/frame_cost) prints "start" and "stop" as its measured
# window opens and closes; the X server's time is read from /proc at those two
# moments.
# Every case also runs the floor (build/bench/frame_floor: the cheapest Qt
# program that wakes as often and changes a 16x16 square of a window of the
# same size), and, with more build directories (other versions of the game
# with the same frame_cost program), those builds, each named after its
# directory.
# All of them take turns round after round, and every comparison is decided
# on those rounds: for each round, the ratio between two runs taken seconds
# apart; the headline is the median of those ratios, with its 95 % interval.
# An interval narrower than 10 % of the median says the run can tell 10 %; a
# wider one says so too, and that it needs more rounds. The table's figures are
# the medians of the rounds ("sum" is the median of the runs' sums, so it need
# not be the two medians added). The game's side alone is better counted in
# instructions: bench/count-frames.sh.
# For the figures of a 2-core machine: taskset -c 0,1 bench/measure-frames.sh
# (the X server and the programs inherit the cores).
# Environment: REPEATS rounds (4 unless set); PRESENTING "on off" (both unless
# set); CASES among "design fastest 4k x2" (all unless set); RUNS_FILE, where
# to keep every run's figures.
# Needs xvfb, openbox.
# Usage: bench/measure-frames.sh BUILD_DIR [SECONDS_PER_RUN] [OTHER_BUILD_DIR...]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
programs=("$build/bench/frame_cost" "$build/bench/frame_floor")
names=("" "floor")
for dir in "${@:3}"; do
    programs+=("$(cd "$dir" && pwd)/bench/frame_cost")
    names+=("$dir") # as given: two builds may both be called "build"
done
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "measure-frames: $program is missing (build the frame_cost target)" >&2; exit 1; }
done
for tool in Xvfb openbox; do
    command -v $tool >/dev/null || { echo "measure-frames: $tool is missing (apt-get install xvfb openbox)" >&2; exit 1; }
done
repeats=${REPEATS:-4}
presenting=${PRESENTING:-on off}
wanted=" ${CASES:-design fastest 4k x2} "

tmp=$(mktemp -d)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$tmp}"
# shellcheck source=bench/x-server.sh
. "$(dirname "$0")/x-server.sh"
trap 'stop_x; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

start_session() { # WIDTHxHEIGHT SCALE_FACTOR
    start_x "$1" "$tmp"
    # The first window on a fresh server costs it more (fonts, caches): a
    # run that is not counted.
    QT_SCALE_FACTOR="$2" timeout 120 "${programs[0]}" --seconds 2 >/dev/null
}

run() { # case label, program's name, round, presenting (on|off), command line (env first)
    local label=$1 name=$2 round=$3 presenting=$4 flag="" out
    shift 4
    [ "$presenting" = off ] && flag=--no-present
    if ! out=$(measured_run $((seconds + 120)) env "$@" $flag --seconds "$seconds"); then
        echo "measure-frames: the run \"$label\" of ${name:-the build} (presenting $presenting) failed" >&2
        exit 1
    fi
    # X_MS result TICKS SECONDS CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO [PEAK_KB]
    echo "$label|$name|$presenting|$round|${out%% *}|${out#* }" >>"$tmp/runs"
}

# The cases of a session take turns round after round, and so do the
# programs within a case, in one order and then in the reverse one: a case is
# compared with another measured seconds apart, not minutes, on a machine
# whose load drifts; and whichever runs first after another case is a little
# slower, which turning the order cancels out. A case is
# "LABEL|SCALE_FACTOR|PROGRAM OPTIONS".
measure() { # the cases of one session
    local label scale opts options cases order
    for p in $presenting; do
        for ((r = 1; r <= repeats; r++)); do
            cases=$(printf '%s\n' "$@")
            order=$(printf '%s\n' "${!programs[@]}")
            if [ $((r % 2)) -eq 0 ]; then
                cases=$(echo "$cases" | tac)
                order=$(echo "$order" | tac)
            fi
            while IFS='|' read -r label scale opts; do
                read -r -a options <<<"$opts"
                for i in $order; do
                    run "$label" "${names[$i]}" "$r" "$p" QT_SCALE_FACTOR="$scale" "${programs[$i]}" \
                        "${options[@]}" </dev/null
                done
            done <<<"$cases"
        done
    done
}
want() { case $wanted in *" $1 "*) return 0 ;; esac; return 1; }
# Each maximised case has the design size beside it, in its own session: the
# ratio between the two is what the screen's size and scale cost.
session=()
want design && session+=("design size, Moyenne|1|--speed 2")
want fastest && session+=("design size, fastest|1|--speed 4")
want 4k && session+=("maximised 3840x2160, scale 1|1|--speed 2 --maximise")
if [ ${#session[@]} -gt 0 ]; then
    start_session 3840x2160 1
    measure "${session[@]}"
fi
if want x2; then
    start_session 2560x1600 2
    measure "design size, Moyenne, beside scale 2|1|--speed 2" \
        "maximised 2560x1600, scale 2|2|--speed 2 --maximise"
fi

median='
    function median(list, count,    i, j, v, a) {
        for (i = 1; i <= count; i++) a[i] = list[i]
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { v = a[j]; a[j] = a[j - 1]; a[j - 1] = v }
        return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
    }'

# The median of the rounds of a case and program, per frame: the machine may
# be shared, and one run disturbed by something else says little.
awk -F'|' "$median"'
    {
        split($6, r, " ") # result TICKS SECONDS CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO
        key = $1 "|" $2 "|" $3
        if (!(key in runs)) order[++n] = key
        m = ++runs[key]
        fps[key, m] = r[2] / r[3]; game[key, m] = r[4] / r[2]; x[key, m] = $5 / r[2]
        sum[key, m] = (r[4] + $5) / r[2]
        size[key] = r[5] "x" r[6] (r[7] != 1 ? ", " r[7] "x" : "")
    }
    END {
        for (i = 1; i <= n; i++) {
            k = order[i]
            split(k, part, "|")
            for (j = 1; j <= runs[k]; j++) {
                f[j] = fps[k, j]; g[j] = game[k, j]; xs[j] = x[k, j]; s[j] = sum[k, j]
            }
            rate = median(f, runs[k]); total = median(s, runs[k])
            printf "%s|%s|%s|%s|%f|%f|%f|%f|%f\n", part[1], part[2], part[3], size[k], rate,
                median(g, runs[k]), median(xs, runs[k]), total, total * rate / 10
        }
    }' "$tmp/runs" >"$tmp/results"

printf '%-48s %-14s %-10s %8s %10s %10s %10s %8s\n' case program presenting frames/s "cpu ms" "X ms" "sum ms" "of core"
printf '%-48s %-14s %-10s %8s %10s %10s %10s %8s\n' "" "" "" "" "/frame" "/frame" "/frame" ""
awk -F'|' '{printf "%-48s %-14s %-10s %8.1f %10.3f %10.3f %10.3f %7.1f%%\n", $1 " (" $4 ")",
    $2 == "" ? "game" : $2, $3, $5, $6, $7, $8, $9}' "$tmp/results"

echo
# The comparisons, each decided on the rounds: the ratio of two runs of the
# same round, seconds apart, so that the machine's drift from round to round,
# which moves both together, cancels out; their median, with its interval.
awk -F'|' -v others="$(printf '%s|' "${names[@]:2}")" "$median"'
    { split($6, r, " "); cost[$1 "|" $2 "|" $3, $4] = (r[4] + $5) / r[2]; rounds[$1 "|" $2 "|" $3] = $4
      if (!($1 in seen)) { seen[$1] = 1; cases[++ncases] = $1 }
      if (!($3 in shown)) { shown[$3] = 1; modes[++nmodes] = $3 } }
    # "Nx the OTHER [lo-hi, N rounds; verdict]": of key a against key b, the
    # median of the paired ratios with its 95 % interval (ranks n/2 -+ 0.98
    # sqrt(n) of the sorted ratios; under 6 rounds, their whole range).
    function against(a, b, what,    n, j, m, lo, hi, width, ratio, s, v, k) {
        n = rounds[a] < rounds[b] ? rounds[a] : rounds[b]
        m = 0
        for (j = 1; j <= n; j++)
            if ((a, j) in cost && (b, j) in cost) ratio[++m] = cost[a, j] / cost[b, j]
        if (m == 0) return ""
        for (j = 1; j <= m; j++) s[j] = ratio[j]
        for (j = 2; j <= m; j++)
            for (k = j; k > 1 && s[k - 1] > s[k]; k--) { v = s[k]; s[k] = s[k - 1]; s[k - 1] = v }
        lo = int(m / 2 - 0.98 * sqrt(m)); hi = int(m / 2 + 1 + 0.98 * sqrt(m) + 0.999)
        if (m < 6 || lo < 1) lo = 1
        if (m < 6 || hi > m) hi = m
        width = (s[hi] - s[lo]) / median(ratio, m)
        return sprintf("%.2fx %s [%.2f-%.2f, %s of %d rounds: %s]", median(ratio, m), what, s[lo], s[hi],
            m < 6 ? "the whole range" : "95 % interval", m,
            width < 0.1 ? "narrower than 10 %" : sprintf("%.0f %% wide, cannot tell 10 %%: run more rounds", width * 100))
    }
    END {
        nb = split(others, builds, "|")
        split("maximised 3840x2160, scale 1|maximised 2560x1600, scale 2", maxed, "|")
        split("design size, Moyenne|design size, Moyenne, beside scale 2", designs, "|")
        for (p = 1; p <= nmodes; p++) {
            mode = modes[p]
            print "presenting " mode ", (game + X) per frame:"
            for (i = 1; i <= ncases; i++) {
                c = cases[i]
                line = against(c "||" mode, c "|floor|" mode, "the floor")
                if (line != "") print "  " c ": " line
                for (j = 1; j <= nb; j++) {
                    if (builds[j] == "") continue
                    line = against(c "|" builds[j] "|" mode, c "|floor|" mode, "the floor")
                    if (line != "") print "  " c ", " builds[j] ": " line
                    line = against(c "||" mode, c "|" builds[j] "|" mode, "that of " builds[j])
                    if (line != "") print "  " c ": now " line
                }
            }
            for (i = 1; i <= 2; i++) {
                line = against(maxed[i] "||" mode, designs[i] "||" mode, "the design size at Moyenne")
                if (line != "") print "  " maxed[i] ": " line
            }
        }
    }' "$tmp/runs"
[ -z "${RUNS_FILE:-}" ] || cp "$tmp/runs" "$RUNS_FILE"
