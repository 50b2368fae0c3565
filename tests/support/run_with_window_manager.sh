#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command under a window manager (Openbox) on the X server of DISPLAY, as a desktop
# has one: windows get frames with title bars, placed and activated by the manager.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT
# Ready once it names itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the window manager did not start" >&2; exit 1; }
    sleep 0.05
done
# Tests that look at what the manager does know that there is one.
TESSARIN_WINDOW_MANAGER=openbox "$@"
