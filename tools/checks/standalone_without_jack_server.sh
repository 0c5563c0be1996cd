#!/bin/sh
# Starts the standalone application as standalone_starts.sh does, with JACK chosen in its saved
# settings and a JACK client library that finds no server. The application has to look for the
# server without starting one, then start on another backend and quit cleanly as usual.
# usage: standalone_without_jack_server.sh <folder holding the stand-in libjack.so.0> <settings>
#                                          <standalone_starts.sh arguments>...

set -u

fake_jack_dir=$1
settings=$2
shift 2

log=$(mktemp)
trap 'rm -f "$log"' EXIT

LD_LIBRARY_PATH="$fake_jack_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ZURE_FAKE_JACK_LOG="$log" \
    STANDALONE_SETTINGS="$settings" sh "$(dirname "$0")/standalone_starts.sh" "$@" || exit 1

echo "--- JACK connection attempts ---"
cat "$log"

# JACK's option bit 0x01 asks the library not to start a server of its own.
attempts=$(grep -c '^jack_client_open ' "$log")
[ "$attempts" -gt 0 ] || { echo "standalone_without_jack_server: the application never looked for a JACK server"; exit 1; }

if grep '^jack_client_open ' "$log" | grep -qv 'options=[0-9]*[13579]$'; then
    echo "standalone_without_jack_server: a connection attempt allowed JACK to start a server"
    exit 1
fi
echo "standalone_without_jack_server: looked for JACK $attempts times without starting a server, then ran without it"
