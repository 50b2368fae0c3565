#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command on a virtual X server of its own with one screen of the size given
# (WIDTHxHEIGHTxDEPTH), and ends the server after it. The server picks a free display number
# itself (-displayfd), so tests run side by side never race for one, as xvfb-run -a can.
set -eu
screen="$1"
shift
folder="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
finish() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$folder"
}
trap finish EXIT
# Ready once it has written its display number and the line's end.
tries=0
until grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -ge 200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "the virtual X server did not start:" >&2
        cat "$folder/log" >&2
        exit 1
    fi
    sleep 0.05
done
status=0
DISPLAY=":$(cat "$folder/display")" "$@" || status=$?
exit "$status"
