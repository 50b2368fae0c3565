#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The icon the window manager receives: starts the real program on the X server in $DISPLAY,
# reads its window's _NET_WM_ICON property (every size) and compares it with the property the
# program has always set, drawn from packaging/tessarin.svg: the same sizes, and pixels apart by
# no more than another processor's rasteriser rounds them (icon_compare decides). Also checks that
# showing the window loaded no SVG library, and that Hamlib is loaded only when a radio is named.
#
# check_window_icon.sh <program> <expected property, gzipped xprop 32c output> <icon_compare>
set -euo pipefail
program="$1"
expected="$2"
icon_compare="$3"

workdir="$(mktemp -d)"
program_pid=""
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap finish EXIT

# start_program <arguments...>: the program in an empty working folder (no recovery copy to
# offer, only the set-up page) until its window is shown; sets program_pid and window.
start_program() {
    (cd "$workdir" && exec env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$program" "$@") &
    program_pid=$!
    window=""
    for _ in $(seq 200); do
        window="$(xwininfo -root -tree | awk '/"Tessarin V/ { print $1; exit }')"
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended early"; exit 1; }
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no program window appeared"; exit 1; }
    # Let anything loaded lazily while the window is first drawn arrive.
    sleep 1
}

stop_program() {
    kill "$program_pid"
    wait "$program_pid" || true
    program_pid=""
}

start_program

xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$workdir/actual"
# Prints the sizes a property carries: width and height lead each image.
sizes() {
    sed 's/^[^=]*= //' "$1" | tr -d ' ' | tr ',' '\n' |
        awk 'NR == next_at { width = $1 } NR == next_at + 1 { printf "%sx%s ", width, $1;
             next_at += 2 + width * $1 } BEGIN { next_at = 1 }'
}
zcat "$expected" >"$workdir/expected"
if ! difference="$("$icon_compare" "$workdir/expected" "$workdir/actual")"; then
    echo "FAIL: _NET_WM_ICON differs from the expected pixels: $difference"
    echo "  expected sizes: $(sizes "$workdir/expected")"
    echo "  actual sizes:   $(sizes "$workdir/actual")"
    exit 1
fi
echo "PASS: _NET_WM_ICON carries the expected $(sizes "$workdir/actual")images"

if grep -q 'libQt6Svg' "/proc/$program_pid/maps"; then
    echo "FAIL: the program loaded the SVG library:"
    grep -o '/[^ ]*[Ss]vg[^ ]*' "/proc/$program_pid/maps" | sort -u
    exit 1
fi
echo "PASS: no SVG library loaded"

if grep -q 'libhamlib' "/proc/$program_pid/maps"; then
    echo "FAIL: the program loaded Hamlib with no radio named"
    exit 1
fi
echo "PASS: no Hamlib without a radio"
stop_program

# Hamlib's simulated radio (model 1): nothing to reach, but Hamlib is needed from the start.
start_program --rig-model 1
if ! grep -q 'libhamlib' "/proc/$program_pid/maps"; then
    echo "FAIL: a radio is named, but the program has not loaded Hamlib"
    exit 1
fi
echo "PASS: Hamlib loaded for a named radio"
