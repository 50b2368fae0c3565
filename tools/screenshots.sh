#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program on a virtual X server and drives it as an operator does: types the
# header of an entry, presses BEGIN, logs a few contacts of a VHF contest, opens the export
# dialog and the map and leaves. Saves setup-page.png, entry-page.png, export-dialog.png and
# map-window.png in docs/screenshots on the way, then map.png, the map of a real log. To look at the pages scaled (nothing may be cut off), run
#   SCALE=1.25 SHOTS=/tmp/shots-125 tools/screenshots.sh
# which scales the program by QT_SCALE_FACTOR and saves the pictures in SHOTS instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source tools/ensure-packages.sh
tessarin_ensure_packages xvfb xauth xdotool imagemagick

build="$root/build-screenshots"
cmake -S . -B "$build" -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tessarin tessarin-export -j"$(nproc)" >/dev/null
scale="${SCALE:-1}"
shots="${SHOTS:-$root/docs/screenshots}"
mkdir -p "$shots"

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
workdir="$(mktemp -d)"
xvfb_pid=""
program_pid=""
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap finish EXIT

Xvfb ":$display" -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

# Waits for a visible window whose title matches and prints its id.
window() {
    xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
typed() {
    xdotool type --delay 25 -- "$1"
}
key() {
    xdotool key --delay 60 "$@"
    sleep 0.2
}
# Clicks at a point given relative to the window's top left corner, at a scale of 1.
click() {
    xdotool mousemove --window "$1" "$(scaled "$2")" "$(scaled "$3")" click 1
    sleep 0.3
}
scaled() {
    awk -v value="$1" -v scale="$scale" 'BEGIN { printf "%d", value * scale }'
}
shoot() {
    sleep 0.5
    import -window "$1" "$shots/$2"
    echo "saved $shots/$2"
}

# Known stations from an earlier contest, in the folder the program reads them from.
mkdir -p "$workdir/data/tessarin/known-stations"
printf '%s\n' '# heard in earlier contests' 'S51ZO JN75OS 20250503' 'S51ZO JN76PA 20240504' \
    >"$workdir/data/tessarin/known-stations/earlier.txt"
# The log file lands in the working directory; keep it out of the work tree.
(cd "$workdir" && exec env -u QT_QPA_PLATFORM LANG=en_GB.UTF-8 QT_SCALE_FACTOR="$scale" \
    XDG_DATA_HOME="$workdir/data" "$build/bin/tessarin") &
program_pid=$!

setup="$(window 'Tessarin V2.1')"
for value in "DAY OF RADIO-2016" "E71W" "SINGLE OP 144 MHz" "Radio Club Sljeme" \
    "Ilica 5, 10000 Zagreb" "e71w@example.org" "07-05-2016" "JN93GT"; do
    typed "$value"
    key Tab
done
shoot "$setup" setup-page.png
key space # the focus is on BEGIN after the last header field

entry="$(window 'Entry Page')"
sleep 0.3
# FREQ has the focus; it keeps its text from contact to contact.
typed "144300"
key Tab
# After each contact the focus is back on STATION.
while IFS=';' read -r station received square notes; do
    typed "$station"
    key Tab Tab # over RPT, which keeps its 59
    typed "$received"
    key Tab
    typed "$square"
    key Tab
    typed "$notes"
    click "$entry" 860 180 # ENTER CONTACT
done <<'CONTACTS'
YT0B;59 0002;KN04GL;
YU4ZZ;59 0007;JN94US;
9A0V;59 0011;JN95PE;
YU7W;59 0014;JN95WD;QSB
YU7ZX;59 0006;KN05FJ;
CONTACTS
# A known call: leaving STATION fills SQUARE, and the line shows distance and bearing.
typed "S51ZO"
key Tab
shoot "$entry" entry-page.png

key ctrl+e # EXPORT, from STATION
dialog="$(window '^Export the log')"
shoot "$dialog" export-dialog.png
key Escape

key ctrl+m # the map, from STATION
map="$(window '^Map of the contacts')"
shoot "$map" map-window.png
key Escape

click "$entry" 889 12 # EXIT
window '^morlent' >/dev/null
key Return # Yes: the contacts are not needed
window 'Tessarin V2.1' >/dev/null
click "$setup" 813 12 # EXIT ends the program
wait "$program_pid"
program_pid=""

# The map of a whole real log as tessarin-export map draws it (Save map… saves the same): the
# EDI log of LZ1JH in the tests' fixtures, turned into the conlog.txt its paper log gives.
tools/edi-to-conlog.sh tests/fixtures/contest-logs/LZ1JH_144.edi >"$workdir/conlog.txt"
(cd "$workdir" && "$build/bin/tessarin-export" map --output "$shots/map.png" \
    --size 1000x760 >/dev/null)
echo "saved $shots/map.png"
