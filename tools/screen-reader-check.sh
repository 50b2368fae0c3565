#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program under the Orca screen reader on a virtual X server, drives it from the
# keyboard alone as a blind operator would (a contact logged, a duplicate refused and mended, a
# DUP TEST, a save, a failed save, the contacts list gone over with the arrows and EXIT answered
# No) and prints what Orca says after each
# step. There is no sound: Orca's own log of its speech is read instead, and as Orca speaks a
# little late, some of a step's speech may stand under the next step. Checked by hand, not in
# CI: a screen reader's timing makes an unreliable test.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source tools/ensure-packages.sh
tessarin_ensure_packages xvfb xauth xdotool orca at-spi2-core dbus-bin

build="$root/build-screen-reader"
cmake -S . -B "$build" -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tessarin -j2 >/dev/null

if [ "${1:-}" != "--inside-session" ]; then
    display=99
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    sleep 1
    # Screen readers talk to programs over the accessibility bus of a D-Bus session.
    DISPLAY=":$display" dbus-run-session -- "$0" --inside-session 2>/dev/null
    exit
fi

workdir="$(mktemp -d)"
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$workdir"
}
trap finish EXIT

export GSETTINGS_BACKEND=memory
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
speech="$workdir/orca.log"
orca --debug-file="$speech" -u "$workdir/orca-settings" >/dev/null 2>&1 &
pids+=($!)
sleep 4

# Qt speaks to the accessibility bus only when asked, or when a screen reader says it runs.
(cd "$workdir" && exec env -u QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    LANG=en_GB.UTF-8 "$build/bin/tessarin") &
pids+=($!)
sleep 2

steps="$workdir/steps"
step() { printf '%s %s\n' "$(wc -l <"$speech")" "$1" >>"$steps"; }
key() {
    xdotool key --delay 80 "$@"
    sleep 1
}
typed() {
    xdotool type --delay 40 -- "$1"
    sleep 0.5
}

typed "Field day"
for _ in 1 2 3 4 5 6 7 8; do key Tab; done
step "Return on BEGIN"
key Return
step "FREQ 144.300, Tab, STATION YT0B, Tab Tab, RCVD 001, Tab, SQUARE KN04GL"
typed 144.300 && key Tab && typed YT0B && key Tab Tab && typed 001 && key Tab && typed KN04GL
step "Return logs the contact"
key Return
step "STATION YT0B again"
typed YT0B
step "Return: refused"
key Return
step "Return closes DUPLICATE CONTACT"
key Return
step "YU4ZZ typed over the selected call, Return logs it"
typed YU4ZZ && key Return
step "YU4ZZ again, Ctrl+D"
typed YU4ZZ && key ctrl+d
step "Esc closes DUPLICATE CONTACT"
key Escape
step "Ctrl+S"
key ctrl+s
step "Return closes the message"
key Return
chmod a-w "$workdir/conlog.txt"
step "Ctrl+A, E71W, Return logs it"
key ctrl+a && typed E71W && key Return
step "Ctrl+S onto a read-only conlog.txt"
key ctrl+s
step "Return closes the report"
key Return
step "Shift+Tab three times to the contacts list"
key shift+Tab shift+Tab shift+Tab
step "Home: the first line"
key Home
step "Down: the second line"
key Down
step "Down: the third line"
key Down
step "Up: back to the second line"
key Up
step "Tab, Shift+Tab: out of the list and back in"
key Tab && key shift+Tab
step "Tab three times back to STATION"
key Tab Tab Tab
step "Tab to EXIT"
key Tab Tab Tab Tab Tab
step "Return on EXIT"
key Return
step "Tab to No, Return"
key Tab && key Return
step "end"

# Orca's log, cut at the steps, with only what it spoke (and not the echo of each key).
awk 'NR == FNR { line = $1; $1 = ""; at[line] = at[line] "\n== " substr($0, 2); next }
     (FNR in at) { print substr(at[FNR], 2) }
     /SPEECH OUTPUT: / { sub(/.*SPEECH OUTPUT: /, ""); sub(/ ?\{.*/, ""); print "   " $0 }' \
    "$steps" "$speech" |
    grep -Ev "^   '(left shift|left control|[A-Za-z0-9] |tab|return|escape|dot|space) ?'$"
