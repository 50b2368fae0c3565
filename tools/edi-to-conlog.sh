#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns an EDI (REG1TEST) log into the conlog.txt Tessarin would have written had the paper log
# been typed in retrospective entry: the header from TName, PCall, PSect, TDate and PWWLo, each
# QSO record a contact (UTC date and time as typed, 144 as FREQ, report and serial sent, report
# and serial received, the locator). Used for the README's map; usage: edi-to-conlog.sh LOG.edi
set -euo pipefail
tr -d '\r' < "$1" | awk -F';' '
    function header(name) { return (name in h) ? h[name] : "" }
    /^\[QSORecords/ { inRecords = 1; next }
    /^\[/ { inRecords = 0; next }
    !inRecords && /=/ { split($0, kv, "="); h[kv[1]] = substr($0, length(kv[1]) + 2); next }
    inRecords && NF >= 10 { n++; date[n] = $1; time[n] = $2; call[n] = $3; sentRst[n] = $5;
                            rcvd[n] = $7 " " $8; square[n] = $10 }
    END {
        split(header("TDate"), days, ";")
        printf "%s\r\n%s\r\n%s\r\n\r\n\r\n\r\n%s\r\n%s\r\n\r\n", header("TName"), header("PCall"),
               header("PSect"), days[1], header("PWWLo")
        for (i = 1; i <= n; i++)
            printf "20%s-%s-%s\t%s:%s\t144\t%-8s%s%03d\t%s\t%s\t\r\n",
                   substr(date[i], 1, 2), substr(date[i], 3, 2), substr(date[i], 5, 2),
                   substr(time[i], 1, 2), substr(time[i], 3, 2), call[i], sentRst[i], i, rcvd[i],
                   square[i]
        printf "\r\n"
    }'
