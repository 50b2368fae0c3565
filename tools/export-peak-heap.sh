#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tessarin-export's peak heap, by heaptrack: edi, adif, cabrillo and check of generated logs of
# 100,000 and 1,000,000 contacts (one band, typed UTC times, every call different, a note on
# every seventh contact), each run once on its own log. Prints one line a run: the command, the
# contacts, the log file's size and heaptrack's peak heap.
#
#   TESSARIN_EXPORT_PROGRAM  another build of tessarin-export to measure (default: this tree's,
#                            built in build/ by the README's commands)
#   TESSARIN_PEAK_CONTACTS   the sizes of the logs (default "100000 1000000")
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
tessarin_ensure_packages heaptrack

program="${TESSARIN_EXPORT_PROGRAM:-$PWD/build/bin/tessarin-export}"
read -r -a sizes <<<"${TESSARIN_PEAK_CONTACTS:-100000 1000000}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/export-peak-heap.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# conlog.txt as the program writes it: serials from 001, the station padded to eight
# characters and run together with the report and the serial, lines ending in CR LF.
write_log() {
    awk -v count="$1" 'BEGIN {
        printf "MAY VHF/UHF Contest 2016\r\nLZ1JH\r\nSINGLE\r\nIvan\r\nSofia\r\n"
        printf "lz1jh@example.org\r\n07.05.2016\r\nKN12PQ\r\n\r\n"
        split("KN13OL KN12KR JN95KI KN13OT KN27FH KN08FB KN22HB KN12QP KN06LN KN12SF KN22IB " \
              "JN95FQ KN07OC KN14WH KN04IQ KN21HP", squares, " ")
        letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        for (k = 1; k <= count; ++k) {
            minute = 14 * 60 + int(k * 1439 / count)
            hour = int(minute / 60)
            call = ""
            n = k
            for (i = 0; i < 5; ++i) {
                call = substr(letters, n % 26 + 1, 1) call
                n = int(n / 26)
            }
            report = k % 2 ? "59" : "599"
            printf "%s\t%02d:%02d\t144.300\t%-8s%s%03d\t%s %03d\t%s\t%s\r\n",
                   hour < 24 ? "2016-05-07" : "2016-05-08", hour % 24, minute % 60,
                   "S5" call, report, k, report, k % 900 + 1, squares[k % 16 + 1],
                   k % 7 ? "" : "tnx"
        }
        printf "\r\n"
    }' >"$2"
}

peak() {
    local record="$scratch/record"
    heaptrack -o "$record" "$@" >/dev/null 2>&1 || true
    heaptrack_print -f "$record".zst --print-peaks 0 --print-allocators 0 --print-leaks 0 \
        --print-temporary 0 2>/dev/null |
        sed -n 's/^peak heap memory consumption: //p'
    rm -f "$record".zst
}

for contacts in "${sizes[@]}"; do
    log="$scratch/conlog-$contacts.txt"
    write_log "$contacts" "$log"
    size="$(stat -c %s "$log")"
    for format in edi adif cabrillo; do
        rm -f "$scratch/out"
        heap="$(peak "$program" "$format" --times utc --output "$scratch/out" "$log")"
        [ -s "$scratch/out" ] || heap="none: the export wrote nothing"
        printf '%-9s %8s contacts, log %9s bytes: peak heap %s\n' "$format" "$contacts" "$size" \
            "$heap"
    done
    printf '%-9s %8s contacts, log %9s bytes: peak heap %s\n' check "$contacts" "$size" \
        "$(peak "$program" check --times utc "$log")"
    rm -f "$log" "$scratch/out"
done
