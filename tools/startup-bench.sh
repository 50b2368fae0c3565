#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark: the program against a floor program (an 870x500 QWidget with one
# QLabel and one QLineEdit), both Release builds, run in turn on a private virtual X server.
# Each run ends at its first painted pixels, caught by a preloaded probe (bench/startup/), which
# reports the process's on-CPU time, the wall time since exec and the peak resident memory
# (VmHWM) at that moment. Each round runs both programs, alternating which goes first; the
# figures printed are the medians and ranges of the per-round ratios program / floor.
#
# Four settings: an empty working folder and one holding 5,000 files, each in English
# (en_US.UTF-8) and in German (de_DE.UTF-8).
#
#   TESSARIN_STARTUP_ROUNDS   paired rounds per setting (default 31)
#   TESSARIN_STARTUP_PROGRAM  another build of the program to measure (default: this tree's)
#   TESSARIN_STARTUP_ARGS     arguments for the program (not the floor), split at spaces, e.g.
#                             "--known-stations /var/tmp/known-200000.txt"
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
source tools/ensure-packages.sh
tessarin_ensure_packages xvfb xauth x11-utils

rounds="${TESSARIN_STARTUP_ROUNDS:-31}"
build="$root/build-startup-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=OFF \
    -DTESSARIN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" \
    --target tessarin startup_floor startup_launch startup_first_paint_probe >/dev/null
program="${TESSARIN_STARTUP_PROGRAM:-$build/bin/tessarin}"
read -r -a program_args <<<"${TESSARIN_STARTUP_ARGS:-}"
floor="$build/bench/startup/startup_floor"
launch="$build/bench/startup/startup_launch"
export TESSARIN_FIRST_PAINT_PROBE="$build/bench/startup/libstartup_first_paint_probe.so"

# The locales both languages need; glibc builds them once when they are missing.
for name in en_US de_DE; do
    if ! locale -a 2>/dev/null | grep -qix "$name.utf-\?8"; then
        if [ "$(id -u)" -eq 0 ]; then
            localedef -i "$name" -f UTF-8 "$name.UTF-8"
        else
            echo "warning: locale $name.UTF-8 is missing (run as root once to build it)" >&2
        fi
    fi
done

scratch="$(mktemp -d)"
xvfb_pid=""
finish() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
unset QT_QPA_PLATFORM LC_ALL LANGUAGE
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

mkdir "$scratch/empty" "$scratch/crowded"
(cd "$scratch/crowded" && seq -f 'contest-%04g.txt' 1 5000 | xargs touch)

# run <program> <folder> <lang> [arguments...]: one start to the first paint; prints the probe's
# line.
run() {
    local report="$scratch/report"
    rm -f "$report"
    (cd "$2" && LANG="$3" timeout 30 "$launch" "$report" "$1" "${@:4}" >/dev/null 2>&1) || true
    if [ ! -s "$report" ]; then
        echo "error: $1 painted nothing" >&2
        exit 1
    fi
    cat "$report"
}

# ratios <file of "cpu wall hwm" program/floor pairs>: median [min-max] of each ratio.
summarize() {
    local column label
    for column in 1 2 3; do
        case $column in
        1) label="on-CPU to first paint" ;;
        2) label="wall to first paint" ;;
        3) label="VmHWM at first paint" ;;
        esac
        awk -v c="$column" '{ print $c / $(c + 3) }' "$1" | sort -g | awk -v label="$label" '
            { value[NR] = $1 }
            END {
                median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
                printf "  %-22s %.3fx  [%.3f-%.3f]\n", label, median, value[1], value[NR]
            }'
    done
    awk '{ p1 += $1; p2 += $2; p3 += $3; f1 += $4; f2 += $5; f3 += $6 }
        END { printf "  means: program %.1f ms CPU, %.1f ms wall, %d kB; floor %.1f ms CPU, %.1f ms wall, %d kB\n",
              p1 / NR / 1e6, p2 / NR / 1e6, p3 / NR, f1 / NR / 1e6, f2 / NR / 1e6, f3 / NR }' "$1"
}

echo "program: $program ${program_args[*]}"
echo "floor:   $floor"
echo "$rounds paired rounds per setting; ratio = program / floor, median [min-max]"
for folder in empty crowded; do
    for lang in en_US.UTF-8 de_DE.UTF-8; do
        # Warm the page cache and the font cache for both.
        run "$program" "$scratch/$folder" "$lang" "${program_args[@]}" >/dev/null
        run "$floor" "$scratch/$folder" "$lang" >/dev/null
        pairs="$scratch/pairs"
        : >"$pairs"
        for round in $(seq "$rounds"); do
            if [ $((round % 2)) -eq 1 ]; then
                p="$(run "$program" "$scratch/$folder" "$lang" "${program_args[@]}")"
                f="$(run "$floor" "$scratch/$folder" "$lang")"
            else
                f="$(run "$floor" "$scratch/$folder" "$lang")"
                p="$(run "$program" "$scratch/$folder" "$lang" "${program_args[@]}")"
            fi
            read -r pc pw ph _ <<<"$p"
            read -r fc fw fh _ <<<"$f"
            echo "$pc $pw $ph $fc $fw $fh" >>"$pairs"
        done
        case $folder in
        empty) where="empty working folder" ;;
        crowded) where="working folder of 5,000 files" ;;
        esac
        echo "$where, LANG=$lang:"
        summarize "$pairs"
    done
done
