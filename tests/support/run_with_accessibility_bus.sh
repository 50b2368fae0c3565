#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a desktop with a screen reader runs programs: inside a D-Bus session
# with the accessibility bus up, so that Qt's bridge to screen readers is active and the events
# it would send can be watched. Call inside dbus-run-session.
set -eu
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
