#!/bin/bash
# What a frame costs the game while the arrow swings at "Moyenne", counted in
# instructions rather than timed: valgrind's callgrind counts the game's own
# instructions (not the kernel's, nor the X server's) the same from one run to
# the next, whatever else the machine does, where its timings swing by a
# third or more. Under Xvfb with openbox, for each case:
#  - the design size (688x450), maximised on a 3840x2160 screen at scale 1,
#    and maximised on a 2560x1600 screen at scale 2 (QT_SCALE_FACTOR=2);
#  - presenting on, and switched off (the same ticks, drawn but never shown);
# instructions per tick in two parts of the measured window: the first swing
# (each angle's arrow is worked out the first time it is drawn) and the
# swings after it, which every later tick of a game costs.
# With more build directories (earlier versions of the game with the same
# frame_cost program), each case runs those builds too, and the last lines
# compare them.
# This is the figure for the game's side: bench/measure-frames.sh times the
# game and the X server together, and needs long runs to tell 10 %.
# PRESENTING "on off" (both unless set) narrows a run down.
# Needs xvfb, openbox, valgrind.
# Usage: bench/count-frames.sh BUILD_DIR [EARLIER_BUILD_DIR...]
set -eu
# Each build is named as given: two builds may both be called "build".
builds=() names=()
for dir in "${@:-build}"; do
    builds+=("$(cd "$dir" && pwd)")
    names+=("$dir")
    [ -x "${builds[-1]}/bench/frame_cost" ] ||
        { echo "count-frames: ${builds[-1]}/bench/frame_cost is missing (build the frame_cost target)" >&2; exit 1; }
done
for tool in Xvfb openbox valgrind callgrind_control; do
    command -v $tool >/dev/null || { echo "count-frames: $tool is missing (apt-get install xvfb openbox valgrind)" >&2; exit 1; }
done
# The first swing: 129 angles at one tick each 25 ms, with room to spare;
# then the swings after it, to the end of the window.
swing_seconds=4
seconds=14

tmp=$(mktemp -d)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$tmp}"
# shellcheck source=bench/x-server.sh
. "$(dirname "$0")/x-server.sh"
trap 'stop_x; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

# Instructions and ticks of a callgrind dump: "INSTRUCTIONS TICKS", the ticks
# being the calls of the game's tick that the dump counted.
count() {
    awk '
        /^fn=\([0-9]+\) .*GameTick/ { match($0, /\([0-9]+\)/); tick = substr($0, RSTART, RLENGTH) }
        /^cfn=\([0-9]+\)/ { match($0, /\([0-9]+\)/); callee = substr($0, RSTART, RLENGTH) }
        /^cfn=\([0-9]+\) .*GameTick/ { tick = callee }
        /^calls=/ && callee == tick && tick != "" { split($0, c, "[= ]"); ticks += c[2] }
        /^(summary|totals):/ { total = $2 }
        END { printf "%d %d\n", total, ticks }' "$1"
}

mkfifo "$tmp/out"
run() { # label, presenting (on|off), build's index, scale, frame_cost options
    local label=$1 presenting=$2 build=${builds[$3]} name=${names[$3]} scale=$4
    shift 4
    local flag="" dumps="$tmp/cg.$RANDOM"
    [ "$presenting" = off ] && flag=--no-present
    QT_SCALE_FACTOR="$scale" timeout $((seconds * 4 + 300)) valgrind --tool=callgrind \
        --instr-atstart=no --callgrind-out-file="$dumps" "$build/bench/frame_cost" \
        "$@" $flag --seconds "$seconds" >"$tmp/out" 2>/dev/null &
    local pid=$! result="" game="" dump=""
    while read -r line; do
        case $line in
        start)
            game=$(pgrep -P "$pid") # valgrind, under timeout
            callgrind_control -i on "$game" >/dev/null 2>&1
            (sleep "$swing_seconds" && callgrind_control -d "$game" >/dev/null 2>&1) &
            dump=$!
            ;;
        stop) callgrind_control -i off "$game" >/dev/null 2>&1 ;;
        result*) result=$line ;;
        esac
    done <"$tmp/out"
    wait "$pid" || true
    [ -z "$dump" ] || wait "$dump" || true
    # The first dump holds the first swing, the file written at the end the rest.
    local first last
    first=$(find "$tmp" -name "$(basename "$dumps").*" | sort | head -n 1)
    last=$dumps
    if [ -z "$result" ] || [ -z "$first" ] || [ ! -s "$last" ]; then
        echo "count-frames: the run \"$label\" (presenting $presenting) failed" >&2
        exit 1
    fi
    echo "$label|$presenting|$name|$(count "$first")|$(count "$last")" >>"$tmp/runs"
    rm -f "$dumps"*
}

measure() { # case label, scale factor, frame_cost options
    for presenting in ${PRESENTING:-on off}; do
        for i in "${!builds[@]}"; do
            run "$1" "$presenting" "$i" "$2" "${@:3}"
        done
    done
}
start_x 3840x2160 "$tmp"
measure "design size" 1 --speed 2
measure "maximised 3840x2160, scale 1" 1 --speed 2 --maximise
start_x 2560x1600 "$tmp"
measure "maximised 2560x1600, scale 2" 2 --speed 2 --maximise

printf '%-34s %-10s %-14s %14s %14s\n' case presenting build "first swing" "swings after"
printf '%-34s %-10s %-14s %14s %14s\n' "" "" "" "K instr/tick" "K instr/tick"
awk -F'|' '{
        split($4, a, " "); split($5, b, " ")
        printf "%-34s %-10s %-14s %14.1f %14.1f\n", $1, $2, $3, a[1] / a[2] / 1000, b[1] / b[2] / 1000
    }' "$tmp/runs"
echo
awk -F'|' -v first="${names[0]}" '
    { split($5, b, " "); after[$1 "|" $2 "|" $3] = b[1] / b[2]; seen[$3] = 1 }
    END {
        n = split("maximised 3840x2160, scale 1|maximised 2560x1600, scale 2", cases, "|")
        for (i = 1; i <= n; i++)
            for (p = 1; p <= 2; p++) {
                on = p == 1 ? "on" : "off"
                if (!((cases[i] "|" on "|" first) in after)) continue
                printf "%s, presenting %s: %.2fx the design size (swings after the first)\n",
                    cases[i], on, after[cases[i] "|" on "|" first] / after["design size|" on "|" first]
            }
        n = split("design size|" cases[1] "|" cases[2], cases, "|")
        for (build in seen)
            if (build != first)
                for (i = 1; i <= n; i++)
                    for (p = 1; p <= 2; p++) {
                        on = p == 1 ? "on" : "off"
                        if (!((cases[i] "|" on "|" build) in after)) continue
                        printf "%s, presenting %s: %.2fx the instructions of %s\n", cases[i], on,
                            after[cases[i] "|" on "|" first] / after[cases[i] "|" on "|" build], build
                    }
    }' "$tmp/runs"
