#!/bin/sh
# Runs a command on a private virtual display with a window manager, then takes both down.
# usage: with_desktop.sh <command> [arguments...]
#
# Every caller gets its own display, so parallel tests never share windows, focus or a window
# manager, and the command runs the same way on a desktop, under xvfb-run and on a bare CI
# machine. A bare X server lacks the window-manager properties (frame extents, window states)
# that the GUI toolkit asks for when a window is shown; openbox provides them.

set -u

scratch=$(mktemp -d)
xvfb_pid=""
wm_pid=""

cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "with_desktop: $*" >&2
    for log in "$scratch"/*.log; do
        [ -s "$log" ] && { echo "--- $log ---" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Waits up to ten seconds for a file to become non-empty while the given process lives.
await() {
    ticks=0
    until [ -s "$1" ]; do
        kill -0 "$2" 2>/dev/null || fail "$3 ended during start-up"
        [ "$ticks" -lt 100 ] || fail "$3 did not start within 10 s"
        sleep 0.1
        ticks=$((ticks + 1))
    done
}

# The server picks a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
await "$scratch/display" "$xvfb_pid" "Xvfb"
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY

# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "cp $scratch/display $scratch/managed" >"$scratch/wm.log" 2>&1 &
wm_pid=$!
await "$scratch/managed" "$wm_pid" "openbox"

"$@"
status=$?
exit "$status"
