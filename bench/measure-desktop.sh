#!/bin/bash
# Measures the game as a player runs it, under Xvfb with openbox:
#  - time from launch to the first window's map, and peak memory at that map,
#    each against a Qt program that only shows one empty window, and the same
#    window with a line of text (what any first window with words costs), in
#    paired rounds: the programs take turns, in an order that turns round each
#    round, and each figure is the median of the rounds' own ratios, with
#    their range (ROUNDS, 201 unless set: a round takes a tenth of a second,
#    and on a busy machine single rounds range over a third or more);
#  - CPU used while aiming at "Moyenne" for 20 seconds, as a share of one core,
#    at the design size, then filling a 2560x1600 screen at scale 2
#    (QT_SCALE_FACTOR=2) against the design size on that screen (CPU_ROUNDS
#    rounds, 1 unless set; the median of them);
#  - ticks per second at each speed, against the display's refresh rate.
# With more build directories (earlier versions of the game), those builds
# take their turns in the same rounds, and the game is compared with each.
# PARTS (startup,cpu,rates,filling unless set) narrows it down. For the
# figures of a two-core machine, run it under taskset -c 0,1.
# Needs xvfb, openbox and xdotool.
# Usage: [ROUNDS=N] [CPU_ROUNDS=N] [PARTS=startup] bench/measure-desktop.sh BUILD_DIR [EARLIER_BUILD_DIR...]
set -eu
build=$(cd "${1:-build}" && pwd)
tmp=$(mktemp -d)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$tmp}"
# shellcheck source=bench/x-server.sh
. "$(dirname "$0")/x-server.sh"
trap 'stop_x; rm -rf "$tmp"' EXIT
parts=",${PARTS:-startup,cpu,rates,filling},"
[ -x "$build/bench/first_map" ] ||
    { echo "measure-desktop: $build/bench/first_map is missing (it needs libxcb1-dev)" >&2; exit 1; }
start_x 1280x1024 "$tmp"

now_ms() { date +%s%3N; }

# Launch to the first window's map, and peak memory then: "ms kB". The X
# server tells first_map when the window maps.
startup() { # program, window title
    "$build/bench/first_map" "$1" 2>/dev/null
}
programs=("$build/bench/minimal_window|Minimal|empty window" "$build/bench/text_window|Minimal|window with a line of text"
    "$build/windows/tambrelune|Tambrelune|game")
for dir in "${@:2}"; do
    programs+=("$(cd "$dir" && pwd)/windows/tambrelune|Tambrelune|game [$dir]")
done
# Runs MEASURE (a function taking a program and its window title) on each
# program of the list, ROUNDS times, taking turns in an order that turns
# round each round; prints "round|name|figures" lines.
in_rounds() { # ROUNDS MEASURE "program|title|name"...
    local count=$1 measure=$2
    shift 2
    local list=("$@") order i program title name
    for ((r = 0; r < count; r++)); do
        order=$(printf '%s\n' "${!list[@]}")
        [ $((r % 2)) -eq 1 ] && order=$(echo "$order" | tac)
        for i in $order; do
            IFS='|' read -r program title name <<<"${list[$i]}"
            echo "$r|$name|$($measure "$program" "$title")"
        done
    done
}
# The median of a list of count numbers, for awk.
median='
    function median(list, count,    i, j, v, a) {
        for (i = 1; i <= count; i++) a[i] = list[i]
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { v = a[j]; a[j] = a[j - 1]; a[j - 1] = v }
        return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
    }
    function least(list, count,    i, v) { v = list[1]; for (i = 2; i <= count; i++) if (list[i] < v) v = list[i]; return v }
    function most(list, count,    i, v) { v = list[1]; for (i = 2; i <= count; i++) if (list[i] > v) v = list[i]; return v }
'
runs="$tmp/runs"
if [[ $parts == *,startup,* ]]; then
    rounds=${ROUNDS:-201}
    # The first window on a fresh server costs it more (fonts, caches): not counted.
    startup "$build/windows/tambrelune" >/dev/null
    in_rounds "$rounds" startup "${programs[@]}" >"$runs"
    # Each program's median, then the median of each round's ratio of one
    # program to another, with the range of those ratios.
    awk -F'|' -v rounds="$rounds" "$median"'
        {
            split($3, f, " ")
            if (!($2 in seen)) { seen[$2]; names[++count] = $2 }
            ms[$2, $1] = f[1]; kb[$2, $1] = f[2]
        }
        function against(what, a, b,    r, q) {
            for (r = 0; r < rounds; r++) q[r + 1] = what == "ms" ? ms[a, r] / ms[b, r] : kb[a, r] / kb[b, r]
            return sprintf("%.2fx (rounds %.2f-%.2f)", median(q, rounds), least(q, rounds), most(q, rounds))
        }
        END {
            base = names[1]
            for (i = 1; i <= count; i++) {
                for (r = 0; r < rounds; r++) { m[r + 1] = ms[names[i], r]; b[r + 1] = kb[names[i], r] }
                t[names[i]] = median(m, rounds); mem[names[i]] = median(b, rounds)
            }
            printf "Start-up to the first window'"'"'s map, and peak memory (VmHWM) at that map, median of %d paired rounds:\n", rounds
            printf "  %s: %.1f ms, %d kB\n", base, t[base], mem[base]
            for (i = 2; i <= count; i++)
                printf "  %s: %.1f ms, %d kB; start-up %s the %s, memory %s\n", names[i], t[names[i]],
                    mem[names[i]], against("ms", names[i], base), base, against("kb", names[i], base)
            for (i = 2; i <= count; i++)
                if (i != 3)
                    printf "  game against %s: start-up %s, memory %s\n", names[i],
                        against("ms", names[3], names[i]), against("kb", names[3], names[i])
        }' "$runs"
fi

# CPU while aiming at "Moyenne", 20 s at a time: each build in turn, in an
# order that turns round each round, and the median of its rounds.
answer() { # window title: press Enter in it once it is up
    w=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    xdotool windowactivate --sync "$w" key Return
}
aiming() { # program [filling]: "share-of-one-core-in-% peak-kB"
    local scale=1
    [ "${2:-}" = filling ] && scale=2
    QT_SCALE_FACTOR=$scale "$1" >/dev/null 2>&1 &
    pid=$!
    answer Tambrelune; sleep 0.5   # welcome
    answer Tambrelune; sleep 0.5   # speed: "Moyenne"
    if [ "${2:-}" = filling ]; then # the main window over the whole screen
        w=$(xdotool search --onlyvisible --name "^Tambrelune\$" | head -n 1)
        xdotool windowmove --sync "$w" 0 0 windowsize --sync "$w" 100% 100%
    fi
    answer Vortamise; sleep 1      # "Vise la ..."
    t0=$(cpu_ms $pid); s0=$(now_ms)
    sleep 20
    t1=$(cpu_ms $pid); s1=$(now_ms)
    echo "$(echo "scale=2; 100 * ($t1 - $t0) / ($s1 - $s0)" | bc)" \
        "$(awk '/VmHWM/ {print $2}' /proc/$pid/status)"
    kill $pid; wait $pid 2>/dev/null || true
}
cpu_rounds=${CPU_ROUNDS:-1}
if [[ $parts == *,cpu,* ]]; then
    in_rounds "$cpu_rounds" aiming "${programs[@]:1}" | cut -d'|' -f2- >"$runs"
    awk -F'|' -v rounds="$cpu_rounds" "$median"'
    {
        split($2, f, " ")
        if (!($1 in n)) names[++count] = $1
        k = ++n[$1]; cpu[$1, k] = f[1]; kb[$1, k] = f[2]
    }
    END {
        for (i = 1; i <= count; i++) {
            name = names[i]
            for (k = 1; k <= n[name]; k++) { c[k] = cpu[name, k]; b[k] = kb[name, k] }
            printf "CPU while aiming at Moyenne for 20 s: %s %.2f%% of one core (median of %d)\n",
                name, median(c, n[name]), rounds
            printf "peak memory after 20 s of play: %s %d kB\n", name, median(b, n[name])
        }
    }' "$runs"
fi

[[ $parts != *,rates,* ]] || "$build/bench/tick_rate"

# Each build at the design size and filling a 2560x1600 screen at scale 2,
# both on that screen, in the same rounds: what the screen's size and scale
# cost a player.
[[ $parts == *,filling,* ]] || exit 0
start_x 2560x1600 "$tmp"
startup "$build/windows/tambrelune" >/dev/null # the first window on a server costs it more
filling=()
for entry in "${programs[@]:1}"; do
    IFS='|' read -r program _ name <<<"$entry"
    filling+=("$program|design|$name|design" "$program|filling|$name|filling")
done
in_rounds "$cpu_rounds" aiming "${filling[@]}" | cut -d'|' -f2- >"$runs"
awk -F'|' -v rounds="$cpu_rounds" "$median"'
    { # NAME|SIZE|SHARE PEAK
        split($3, f, " ")
        if (!($1 in seen)) { seen[$1]; names[++count] = $1 }
        k = ++n[$1, $2]; cpu[$1, $2, k] = f[1]; kb[$1, $2, k] = f[2]
    }
    END {
        for (i = 1; i <= count; i++) {
            name = names[i]
            for (s = 1; s <= 2; s++) {
                size = s == 1 ? "design" : "filling"
                for (k = 1; k <= n[name, size]; k++) { c[k] = cpu[name, size, k]; b[k] = kb[name, size, k] }
                share[size] = median(c, n[name, size]); peak[size] = median(b, n[name, size])
            }
            printf "CPU while aiming at Moyenne for 20 s, filling a 2560x1600 screen at scale 2: " \
                "%s %.2f%% of one core, %.2fx the design size on that screen (%.2f%%; median of %d)\n",
                name, share["filling"], share["filling"] / share["design"], share["design"], rounds
            printf "peak memory after 20 s of play, filling that screen: %s %d kB\n", name, peak["filling"]
        }
    }' "$runs"
