# shellcheck shell=bash
# Sourced by the bench scripts that run the game under Xvfb with openbox:
# start_x WIDTHxHEIGHT starts a fresh server (the last one stopped) on a free
# display and exports DISPLAY; stop_x stops it. The caller's $tmp holds the
# display's number.
xvfb="" wm=""

stop_x() {
    for proc in $wm $xvfb; do
        kill "$proc" 2>/dev/null || true
        wait "$proc" 2>/dev/null || true
    done
    xvfb="" wm=""
}

start_x() {
    stop_x
    : >"$tmp/display"
    # The server picks a free display number and says which.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
    xvfb=$!
    until [ -s "$tmp/display" ]; do sleep 0.05; done
    DISPLAY=":$(cat "$tmp/display")"
    export DISPLAY
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
}
