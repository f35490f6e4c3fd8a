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
# With more build directories (earlier versions of the game with the same
# frame_cost program), every case also runs those builds, interleaved, each
# named after its directory, and the last lines compare them. Each figure is
# the median of REPEATS runs (2 unless set); "sum" is the median of the runs'
# sums, so it need not be the two medians added.
# Needs xvfb, openbox.
# Usage: [REPEATS=N] bench/measure-frames.sh BUILD_DIR [SECONDS_PER_RUN] [EARLIER_BUILD_DIR...]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
programs=("$build/bench/frame_cost")
names=("")
earlier=""
for dir in "${@:3}"; do
    programs+=("$(cd "$dir" && pwd)/bench/frame_cost")
    names+=(" [$dir]") # as given: two builds may both be called "build"
    earlier="$earlier|$dir"
done
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "measure-frames: $program is missing (build the frame_cost target)" >&2; exit 1; }
done
for tool in Xvfb openbox; do
    command -v $tool >/dev/null || { echo "measure-frames: $tool is missing (apt-get install xvfb openbox)" >&2; exit 1; }
done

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

mkfifo "$tmp/out"
run() { # case label, presenting (on|off), the program's command line (env assignments first)
    local label=$1 presenting=$2
    shift 2
    flag=""
    [ "$presenting" = off ] && flag=--no-present
    # A run that hangs (a window manager that never gives the focus) fails
    # the measure instead of holding it for ever.
    timeout $((seconds + 120)) env "$@" $flag --seconds "$seconds" >"$tmp/out" &
    pid=$!
    x0="" x1="" result=""
    while read -r line; do
        case $line in
        start) x0=$(cpu_ms "$xvfb") ;;
        stop) x1=$(cpu_ms "$xvfb") ;;
        result*) result=$line ;;
        esac
    done <"$tmp/out"
    if ! wait "$pid" || [ -z "$result" ] || [ -z "$x0" ] || [ -z "$x1" ]; then
        echo "measure-frames: the run \"$label\" (presenting $presenting) failed" >&2
        exit 1
    fi
    # result TICKS SECONDS GAME_CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO
    echo "$label|$presenting|$(echo "$x1 - $x0" | bc)|$result" >>"$tmp/runs"
}

# Each program runs REPEATS times per case (2 unless set). The cases of a
# session take turns round after round, and so do the programs within a case,
# in one order and then in the reverse one: a case is compared with another
# measured seconds apart, not minutes, on a machine whose load drifts; and
# whichever runs first after another case is a little slower, which turning
# the order cancels out. A case is "LABEL|SCALE_FACTOR|PROGRAM OPTIONS".
repeats=${REPEATS:-2}
measure() { # the cases of one session
    local label scale opts options
    for p in on off; do
        for ((r = 0; r < repeats; r++)); do
            cases=$(printf '%s\n' "$@")
            order=$(printf '%s\n' "${!programs[@]}")
            if [ $((r % 2)) -eq 1 ]; then
                cases=$(echo "$cases" | tac)
                order=$(echo "$order" | tac)
            fi
            while IFS='|' read -r label scale opts; do
                read -r -a options <<<"$opts"
                for i in $order; do
                    run "$label${names[$i]}" $p QT_SCALE_FACTOR="$scale" "${programs[$i]}" \
                        "${options[@]}" </dev/null
                done
            done <<<"$cases"
        done
    done
}
# Each maximised case has the design size beside it, in its own session: the
# ratio between the two is what the screen's size and scale cost.
start_session 3840x2160 1
measure "design size, Moyenne|1|--speed 2" "design size, fastest|1|--speed 4" \
    "maximised 3840x2160, scale 1|1|--speed 2 --maximise"
start_session 2560x1600 2
measure "design size, Moyenne, beside scale 2|1|--speed 2" \
    "maximised 2560x1600, scale 2|2|--speed 2 --maximise"

median='
    function median(list, count,    i, j, v, a) {
        for (i = 1; i <= count; i++) a[i] = list[i]
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { v = a[j]; a[j] = a[j - 1]; a[j - 1] = v }
        return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
    }'

# The median of the runs of a case and program, per frame: the machine may
# be shared, and one run disturbed by something else says little.
awk -F'|' "$median"'
    {
        split($4, r, " ") # result TICKS SECONDS GAME_CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO
        key = $1 "|" $2
        if (!(key in runs)) order[++n] = key
        m = ++runs[key]
        fps[key, m] = r[2] / r[3]; game[key, m] = r[4] / r[2]; x[key, m] = $3 / r[2]
        sum[key, m] = (r[4] + $3) / r[2]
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
            printf "%s|%s|%s|%f|%f|%f|%f|%f\n", part[1], part[2], size[k], rate,
                median(g, runs[k]), median(xs, runs[k]), total, total * rate / 10
        }
    }' "$tmp/runs" >"$tmp/results"

printf '%-48s %-10s %8s %10s %10s %10s %8s\n' case presenting frames/s "game ms" "X ms" "sum ms" "of core"
printf '%-48s %-10s %8s %10s %10s %10s %8s\n' "" "" "" "/frame" "/frame" "/frame" ""
awk -F'|' '{printf "%-48s %-10s %8.1f %10.3f %10.3f %10.3f %7.1f%%\n", $1 " (" $3 ")", $2, $4, $5, $6, $7, $8}' \
    "$tmp/results"

echo
# A maximised case against the design size, twice: the ratio of the two
# medians, then the median of the rounds' own ratios, each between two runs
# taken seconds apart, with its range: the machine's drift from round to
# round, which moves both runs of a round together, cancels out of those.
awk -F'|' "$median"'
    function range(list, count,    i, lo, hi) {
        lo = hi = list[1]
        for (i = 2; i <= count; i++) { if (list[i] < lo) lo = list[i]; if (list[i] > hi) hi = list[i] }
        return sprintf("%.2f-%.2f", lo, hi)
    }
    FILENAME != ARGV[1] { sum[$1 "|" $2] = $7; next }
    { split($4, r, " "); key = $1 "|" $2; run[key, ++runs[key]] = (r[4] + $3) / r[2] }
    END {
        n = split("maximised 3840x2160, scale 1|maximised 2560x1600, scale 2", cases, "|")
        split("design size, Moyenne|design size, Moyenne, beside scale 2", designs, "|")
        for (i = 1; i <= n; i++) {
            line = cases[i] ": (game + X) per frame"
            for (p = 1; p <= 2; p++) {
                mode = p == 1 ? "on" : "off"
                c = cases[i] "|" mode; d = designs[i] "|" mode
                m = runs[c] < runs[d] ? runs[c] : runs[d]
                for (j = 1; j <= m; j++) ratio[j] = run[c, j] / run[d, j]
                line = line sprintf("%s %.2fx the design size at Moyenne (rounds: %.2fx, %s)",
                    p == 1 ? "" : "; presenting off:", sum[c] / sum[d], median(ratio, m), range(ratio, m))
            }
            print line
        }
    }' "$tmp/runs" "$tmp/results"
awk -F'|' -v earlier="${earlier#|}" '{sum[$1 "|" $2] = $7}
    END {
        n = split("design size, Moyenne|design size, fastest|" \
                  "maximised 3840x2160, scale 1|maximised 2560x1600, scale 2", cases, "|")
        m = split(earlier, builds, "|")
        for (j = 1; j <= m; j++)
            for (i = 1; i <= n; i++)
                printf "%s: (game + X) per frame now %.2fx that of %s\n",
                    cases[i], sum[cases[i] "|on"] / sum[cases[i] " [" builds[j] "]|on"], builds[j]
    }' "$tmp/results"
