#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the build and the tests need and is not yet there.
# Sourced by run.sh and test.sh; quick when everything is present.
set -euo pipefail

TESSARIN_PACKAGES=(
    g++ make cmake pkg-config
    # Rebuilds of unchanged sources read from its cache, across build folders and clones.
    ccache
    qt6-base-dev qt6-base-dev-tools
    # The SVG icon engine the build draws the window icon's pixels with.
    qt6-svg-dev
    libbenchmark-dev
    # The radio, read through Hamlib; rigctld runs Hamlib's simulated radio for the tests.
    libhamlib-dev libhamlib-utils
    # cwdaemon on its null device, the keyer the F-keys' tests send to.
    cwdaemon
    fonts-dejavu-core
    # Run-time dependencies the package declares: the program's font and Qt's translations of
    # its standard buttons; installed here too so the program runs from the build as it will
    # from the package.
    fonts-liberation qt6-translations-l10n
    # Tests that need a real X server, and reading the window icon there.
    xvfb xauth x11-utils
    # The screen reader's accessibility bus, for the contacts list's screen-reader test.
    dbus-daemon at-spi2-core
    # The package tests: building the .deb, checking it and its menu entry.
    dpkg-dev file lintian desktop-file-utils
    # The AppStream entry's check, and the time zones the export's tests convert through.
    appstream tzdata
    # Reading back the map's saved pictures with a reader of its own.
    imagemagick
    # The map's coastlines and borders (GSHHG) and the netCDF library they are read with; the
    # package recommends both, the map draws without them.
    gmt-gshhg-low libnetcdf-dev
)

tessarin_missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            printf '%s\n' "$package"
    done
}

tessarin_ensure_packages() {
    local missing
    mapfile -t missing < <(tessarin_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing from Debian: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

tessarin_ensure_packages "${TESSARIN_PACKAGES[@]}"
