#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command on a virtual X server of its own with one screen of the size given
# (WIDTHxHEIGHTxDEPTH), and ends the server after it. The server picks a free display number
# itself (-displayfd), so tests run side by side never race for one, as xvfb-run -a can; the
# command starts only once the server answers a client (xprop), and a server that ends before
# it answers is started again, up to three times, its log shown when none came up. -noreset:
# a server resets when its last client leaves (the probe, the accessibility bus's launcher), and
# a test connecting during that reset is refused.
set -eu
screen="$1"
shift
folder="$(mktemp -d)"
server=""
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap finish EXIT

# Starts a server and waits until it answers; prints its display, or fails.
start_server() {
    : >"$folder/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/log" &
    server=$!
    tries=0
    while :; do
        if ! kill -0 "$server" 2>/dev/null; then
            wait "$server" 2>/dev/null || true
            server=""
            return 1
        fi
        if grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null &&
            xprop -display ":$(cat "$folder/display")" -root >/dev/null 2>&1; then
            return 0
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 400 ] || return 1
        sleep 0.05
    done
}

attempt=1
until start_server; do
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=""
    fi
    if [ "$attempt" -ge 3 ]; then
        echo "the virtual X server did not start:" >&2
        cat "$folder/log" >&2
        exit 1
    fi
    attempt=$((attempt + 1))
done
status=0
DISPLAY=":$(cat "$folder/display")" "$@" || status=$?
exit "$status"
