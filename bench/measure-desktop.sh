#!/bin/sh
# Measures the game as a player runs it, under Xvfb with openbox:
#  - CPU used while aiming at "Moyenne" for 20 seconds, as a share of one core;
#  - ticks per second at each speed, against the display's refresh rate;
#  - time from launch to the welcome dialog on screen, and peak memory, each
#    against a Qt program that only shows one empty window.
# Needs xvfb, openbox and xdotool. Usage: bench/measure-desktop.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
export DISPLAY=:77 XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null' EXIT
sleep 1

now_ms() { date +%s%3N; }

# Launch to window on screen, median of five runs; then peak memory.
startup() { # program, window title
    times=""
    for _ in 1 2 3 4 5; do
        start=$(now_ms)
        "$1" >/dev/null 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
            sleep 0.005
        done
        times="$times $(( $(now_ms) - start ))"
        sleep 0.5
        hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
        kill $pid; wait $pid 2>/dev/null || true
    done
    median=$(echo "$times" | xargs -n 1 | sort -n | sed -n 3p)
    echo "$median $hwm"
}
minimal=$(startup "$build/bench/minimal_window" Minimal)
min_ms=${minimal% *} min_kb=${minimal#* }
game=$(startup "$build/windows/tambrelune" Tambrelune)
game_ms=${game% *} game_kb=${game#* }
echo "start-up to first window: game ${game_ms} ms, minimal Qt window ${min_ms} ms, ratio $(echo "scale=2; $game_ms / $min_ms" | bc)"
echo "peak memory (VmHWM) at that point: game ${game_kb} kB, minimal Qt window ${min_kb} kB, ratio $(echo "scale=2; $game_kb / $min_kb" | bc)"

# CPU while aiming at "Moyenne".
"$build/windows/tambrelune" >/dev/null 2>&1 &
pid=$!
answer() { # window title: press Enter in it once it is up
    w=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    xdotool windowactivate --sync "$w" key Return
}
answer Tambrelune; sleep 0.5   # welcome
answer Tambrelune; sleep 0.5   # speed: "Moyenne"
answer Vortamise; sleep 1      # "Vise la ..."
ticks() { awk '{print $14 + $15}' /proc/$pid/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(now_ms)
sleep 20
t1=$(ticks); s1=$(now_ms)
echo "CPU while aiming at Moyenne for 20 s: $(echo "scale=2; 100 * ($t1 - $t0) / $hz / (($s1 - $s0) / 1000)" | bc)% of one core"
peak=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
echo "peak memory after 20 s of play: ${peak} kB"
kill $pid; wait $pid 2>/dev/null || true

"$build/bench/tick_rate"
