# shellcheck shell=bash
# Sourced by the bench scripts that run the game under Xvfb with openbox:
# start_x WIDTHxHEIGHT DIR starts a fresh server (the last one stopped) on a
# free display, whose number it writes in DIR/display, and exports DISPLAY;
# stop_x stops it; cpu_ms PID gives a process's processor time so far;
# measured_run runs frame_cost or frame_floor and counts the X server's share.
xvfb="" wm=""

stop_x() {
    for proc in $wm $xvfb; do
        kill "$proc" 2>/dev/null || true
        wait "$proc" 2>/dev/null || true
    done
    xvfb="" wm=""
}

# In ms: from each thread's schedstat (in nanoseconds) when the kernel has
# it, else from stat (in clock ticks).
cpu_ms() {
    if [ -r "/proc/$1/schedstat" ]; then
        cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.3f", ns / 1e6}'
    else
        awk -v hz="$(getconf CLK_TCK)" '{printf "%.3f", ($14 + $15) * 1000 / hz}' "/proc/$1/stat"
    fi
}

start_x() {
    stop_x
    local file="$2/display"
    : >"$file"
    # The server picks a free display number and says which.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    xvfb=$!
    local waited=0
    until [ -s "$file" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 200 ] || { echo "x-server: Xvfb did not start within 10 s" >&2; return 1; }
    done
    DISPLAY=":$(cat "$file")"
    export DISPLAY
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
}

# Runs a program that says "start" and "stop" around its measured window,
# then "result ..." (frame_cost, frame_floor), for at most ALLOWED seconds
# (a window manager that never gives the focus fails the run instead of
# holding it for ever); prints "X_MS RESULT": the X server's processor time
# over that window, then the program's result line. Fails when the run did.
measured_run() { # ALLOWED COMMAND...
    local allowed=$1 fifo x0="" x1="" result="" line pid
    shift
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    timeout "$allowed" "$@" >"$fifo" &
    pid=$!
    while read -r line; do
        case $line in
        start) x0=$(cpu_ms "$xvfb") ;;
        stop) x1=$(cpu_ms "$xvfb") ;;
        result*) result=$line ;;
        esac
    done <"$fifo"
    rm -f "$fifo"
    wait "$pid" && [ -n "$result" ] && [ -n "$x0" ] && [ -n "$x1" ] || return 1
    echo "$(echo "$x1 - $x0" | bc) $result"
}
