#!/bin/sh
# Starts the standalone application on the current X display, closes its window the way a user
# does and expects the application to quit by itself with status 0.
# usage: standalone_starts.sh <standalone binary> <zure_close_window> <window title>
#                             [seconds to show the window, default 20] [seconds to quit, default 10]
# With STANDALONE_SETTINGS naming a file, the application starts with it as its saved settings.

set -u

app=$1
close_window=$2
title=$3
show_limit=${4:-20}
quit_limit=${5:-10}

# The application keeps its settings under HOME; a throwaway one leaves the user's untouched.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
app_log="$scratch/application.log"
closer_log="$scratch/close_window.log"
: >"$app_log"
app_pid=""

fail() {
    echo "standalone_starts: $*"
    echo "--- zure_close_window output ---"
    cat "$closer_log"
    echo "--- application output ---"
    cat "$app_log"
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    kill "$closer_pid" 2>/dev/null
    exit 1
}

# The closer stands in for the window manager, which on a desktop runs before any application
# and has registered the close protocol by the time the application looks it up.
"$close_window" "$title" "$show_limit" >"$closer_log" 2>&1 &
closer_pid=$!

ticks=0
until grep -q "waiting" "$closer_log"; do
    kill -0 "$closer_pid" 2>/dev/null || fail "zure_close_window ended before it was ready"
    [ "$ticks" -lt 100 ] || fail "zure_close_window was not ready within 10 s"
    sleep 0.1
    ticks=$((ticks + 1))
done

if [ -n "${STANDALONE_SETTINGS:-}" ]; then
    mkdir -p "$scratch/.config"
    cp "$STANDALONE_SETTINGS" "$scratch/.config/$title.settings" || fail "cannot copy $STANDALONE_SETTINGS"
fi

HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" "$app" >"$app_log" 2>&1 &
app_pid=$!

# Polls both, so that an application that dies during start-up fails at once.
while kill -0 "$closer_pid" 2>/dev/null; do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid"
        status=$?
        app_pid=""
        fail "the application ended with status $status before its window appeared"
    fi
    sleep 0.1
done

wait "$closer_pid" || fail "no window titled \"$title\" appeared within $show_limit s"

ticks=0
while kill -0 "$app_pid" 2>/dev/null; do
    if [ "$ticks" -ge $((quit_limit * 10)) ]; then
        kill -TERM "$app_pid" 2>/dev/null
        sleep 1
        fail "the application did not quit within $quit_limit s of being asked to close its window"
    fi
    sleep 0.1
    ticks=$((ticks + 1))
done

wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the application quit with status $status"
cat "$closer_log"
echo "standalone_starts: the application opened its window and quit with status 0"
