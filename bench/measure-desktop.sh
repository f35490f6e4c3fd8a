#!/bin/bash
# Measures the game as a player runs it, under Xvfb with openbox:
#  - start-up: the time from launch to the first window's map and to the
#    program's first paint (the X server's damage extension tells), and peak
#    memory at each, against a Qt program that shows one empty window, the
#    same window with a line of text (what any first window with words
#    costs), and the game's welcome dialog alone (what its first window's
#    words and fonts cost, without the rest of the game), in paired rounds
#    (ROUNDS, 201 unless set: a round takes a tenth of a second);
#  - CPU while the arrow swings at "Moyenne" (the game's and the X server's,
#    in ms per second), at the design size, then filling a 2560x1600 screen
#    at scale 2 (QT_SCALE_FACTOR=2) against the design size on that screen,
#    in paired rounds (CPU_ROUNDS, 6 unless set, of CPU_SECONDS, 10 unless
#    set). The game's own scripted player answers its boxes
#    (build/bench/frame_cost);
#  - ticks per second at each speed, against the display's refresh rate.
# Paired rounds: the programs take turns, in an order that turns round each
# round, and each comparison is the median of the rounds' own ratios with
# its 95 % interval (the order statistics round the median), so that the
# machine's drift, which moves both programs of a round alike, cancels out.
# With more build directories (earlier versions of the game), those builds
# take their turns in the same rounds, and the game is compared with each.
# PARTS (startup,cpu,rates,filling unless set) narrows it down. For the
# figures of a two-core machine, run it under taskset -c 0,1.
# Needs xvfb and openbox.
# Usage: [ROUNDS=N] [CPU_ROUNDS=N] [CPU_SECONDS=S] [PARTS=startup] bench/measure-desktop.sh BUILD_DIR [EARLIER_BUILD_DIR...]
set -eu
build=$(cd "${1:-build}" && pwd)
tmp=$(mktemp -d)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$tmp}"
# shellcheck source=bench/x-server.sh
. "$(dirname "$0")/x-server.sh"
trap 'stop_x; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM
parts=",${PARTS:-startup,cpu,rates,filling},"
builds=("$build")
for dir in "${@:2}"; do builds+=("$(cd "$dir" && pwd)"); done
for dir in "${builds[@]}"; do
    for program in bench/first_map bench/frame_cost windows/tambrelune; do
        [ -x "$dir/$program" ] || {
            echo "measure-desktop: $dir/$program is missing (build it; first_map needs libxcb-damage0-dev)" >&2
            exit 1
        }
    done
done
start_x 1280x1024 "$tmp"

# Runs MEASURE (a function taking a "program|name" entry's program) on each
# entry, ROUNDS times, taking turns in an order that turns round each round;
# prints "round|name|figures" lines.
in_rounds() { # ROUNDS MEASURE "program|name"...
    local count=$1 measure=$2
    shift 2
    local list=("$@") order i program name
    for ((r = 0; r < count; r++)); do
        order=$(printf '%s\n' "${!list[@]}")
        [ $((r % 2)) -eq 1 ] && order=$(echo "$order" | tac)
        for i in $order; do
            IFS='|' read -r program name <<<"${list[$i]}"
            echo "$r|$name|$($measure "$program")"
        done
    done
}
# For awk: the median of a list of count numbers, and "Nx [lo-hi]", the
# median of the paired ratios with the 95 % interval of that median (ranks
# n/2 -+ 0.98 sqrt(n) of the sorted ratios); fewer than 6 rounds give their
# whole range, which is all they can say.
stats='
    function sorted(list, count, a,    i, j, v) {
        for (i = 1; i <= count; i++) a[i] = list[i]
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { v = a[j]; a[j] = a[j - 1]; a[j - 1] = v }
    }
    function median(list, count,    a) {
        sorted(list, count, a)
        return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
    }
    function ratio(list, count,    a, lo, hi) {
        sorted(list, count, a)
        lo = int(count / 2 - 0.98 * sqrt(count)); hi = int(count / 2 + 1 + 0.98 * sqrt(count) + 0.999)
        if (count < 6 || lo < 1) lo = 1
        if (count < 6 || hi > count) hi = count
        return sprintf("%.3fx [%.3f-%.3f%s]", median(list, count), a[lo], a[hi],
            count < 6 ? ", the whole range of " count " rounds" : "")
    }
'
runs="$tmp/runs"

if [[ $parts == *,startup,* ]]; then
    rounds=${ROUNDS:-201}
    startups=("$build/bench/minimal_window|empty window" "$build/bench/text_window|window with a line of text"
        "$build/bench/welcome_window|welcome dialog alone")
    for dir in "${builds[@]}"; do startups+=("$dir/windows/tambrelune|game${dir/#$build/}"); done
    first_window() { "$build/bench/first_map" "$1" 2>/dev/null || echo "failed"; }
    # The first window on a fresh server costs it more (fonts, caches): not counted.
    first_window "$build/windows/tambrelune" >/dev/null
    in_rounds "$rounds" first_window "${startups[@]}" >"$runs"
    if grep -q '|failed$' "$runs"; then
        echo "measure-desktop: a program showed no window: $(grep -m1 '|failed$' "$runs")" >&2
        exit 1
    fi
    awk -F'|' -v rounds="$rounds" "$stats"'
        { # ROUND|NAME|MAP_MS MAP_KB PAINT_MS PAINT_KB
            if (!($2 in seen)) { seen[$2]; names[++count] = $2 }
            split($3, f, " "); for (k = 1; k <= 4; k++) v[$2, k, $1] = f[k]
        }
        function figure(name, k,    r, q) { for (r = 0; r < rounds; r++) q[r + 1] = v[name, k, r]; return median(q, rounds) }
        function against(a, b, k,    r, q) { for (r = 0; r < rounds; r++) q[r + 1] = v[a, k, r] / v[b, k, r]; return ratio(q, rounds) }
        END {
            printf "Start-up, median of %d paired rounds (ms and peak kB at the first map; at the first paint):\n", rounds
            for (i = 1; i <= count; i++)
                printf "  %s: map %.1f ms, %d kB; paint %.1f ms, %d kB\n", names[i],
                    figure(names[i], 1), figure(names[i], 2), figure(names[i], 3), figure(names[i], 4)
            for (i = 4; i <= count; i++)
                for (j = 1; j <= count; j++) {
                    if (j == i || (j > 3 && i > 4)) continue
                    printf "  %s against the %s: map %s, paint %s; memory at the map %s, at the paint %s\n",
                        names[i], names[j], against(names[i], names[j], 1), against(names[i], names[j], 3),
                        against(names[i], names[j], 2), against(names[i], names[j], 4)
                }
        }' "$runs"
fi

# The arrow swinging at "Moyenne", CPU_SECONDS at a time, played by the
# game's own scripted player: "GAME_MS_PER_S X_MS_PER_S PEAK_KB". The X
# server's share is read from /proc when the measured window opens and closes.
cpu_seconds=${CPU_SECONDS:-10}
aiming() { # frame_cost [options]
    local out
    if ! out=$(measured_run $((cpu_seconds + 120)) "$@" --speed 2 --seconds "$cpu_seconds" 2>/dev/null); then
        echo "failed"
        return
    fi
    # X_MS result TICKS SECONDS GAME_CPU_MS WIDTH HEIGHT DEVICE_PIXEL_RATIO [PEAK_KB]
    echo "${out#* }" | awk -v x="${out%% *}" \
        '{ printf "%.3f %.3f %s\n", $4 / $3, x / $3, $8 == "" ? "-" : $8 }'
}
design() { aiming "$1"; }
filling() { QT_SCALE_FACTOR=2 aiming "$1" --maximise; }
cpu_report() { # title, then the runs' file
    awk -F'|' -v rounds="$cpu_rounds" -v title="$1" "$stats"'
        { if (!($2 in seen)) { seen[$2]; names[++count] = $2 }
          split($3, f, " "); game[$2, $1] = f[1]; x[$2, $1] = f[2]; sum[$2, $1] = f[1] + f[2]; kb[$2, $1] = f[3] }
        function of(what, name,    r, q) {
            for (r = 0; r < rounds; r++) q[r + 1] = what == "game" ? game[name, r] : what == "x" ? x[name, r] : sum[name, r]
            return median(q, rounds)
        }
        function against(a, b,    r, q) { for (r = 0; r < rounds; r++) q[r + 1] = sum[a, r] / sum[b, r]; return ratio(q, rounds) }
        END {
            printf "%s, median of %d paired rounds (ms of CPU per second):\n", title, rounds
            for (i = 1; i <= count; i++)
                printf "  %s: game %.2f + X server %.2f = %.2f (%.2f%% of one core), peak %s kB\n", names[i],
                    of("game", names[i]), of("x", names[i]), of("sum", names[i]), of("sum", names[i]) / 10, kb[names[i], 0]
            for (i = 2; i <= count; i++)
                printf "  %s against %s: %s\n", names[i], names[1], against(names[i], names[1])
        }' "$2"
}
check_runs() {
    if grep -q '|failed$' "$1"; then
        echo "measure-desktop: a run failed: $(grep -m1 '|failed$' "$1")" >&2
        exit 1
    fi
}
cpu_rounds=${CPU_ROUNDS:-6}
if [[ $parts == *,cpu,* ]]; then
    games=()
    for dir in "${builds[@]}"; do games+=("$dir/bench/frame_cost|game${dir/#$build/}"); done
    in_rounds "$cpu_rounds" design "${games[@]}" >"$runs"
    check_runs "$runs"
    cpu_report "CPU while the arrow swings at Moyenne, design size" "$runs"
fi

[[ $parts != *,rates,* ]] || timeout 300 "$build/bench/tick_rate"

# Each build at the design size and filling a 2560x1600 screen at scale 2,
# both on that screen, in the same rounds: what the screen's size and scale
# cost a player.
[[ $parts == *,filling,* ]] || exit 0
start_x 2560x1600 "$tmp"
timeout 120 "$build/bench/frame_cost" --seconds 1 >/dev/null 2>&1 || true # a fresh server's first window costs more
for dir in "${builds[@]}"; do
    name="game${dir/#$build/}"
    filled=("$dir/bench/frame_cost|design|$name, design size" "$dir/bench/frame_cost|filling|$name, filling")
    for ((r = 0; r < cpu_rounds; r++)); do
        order="0 1"
        [ $((r % 2)) -eq 1 ] && order="1 0"
        for i in $order; do
            IFS='|' read -r program size label <<<"${filled[$i]}"
            echo "$r|$label|$($size "$program")"
        done
    done >"$runs"
    check_runs "$runs"
    cpu_report "CPU while the arrow swings at Moyenne on a 2560x1600 screen at scale 2" "$runs"
done
