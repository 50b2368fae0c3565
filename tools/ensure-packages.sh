#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the build and the tests need and is not yet there.
# Sourced by run.sh and test.sh; quick when everything is present.
set -euo pipefail

# What the program needs to be built and to run as the package runs it: run.sh installs these.
TESSARIN_PROGRAM_PACKAGES=(
    g++ make cmake pkg-config
    # Rebuilds of unchanged sources read from its cache, across build folders and clones.
    ccache
    qt6-base-dev qt6-base-dev-tools
    # The SVG icon engine the build draws the window icon's pixels with.
    qt6-svg-dev
    # The radio and the rotator, read through Hamlib (loaded only when one is named).
    libhamlib-dev
    fonts-dejavu-core
    # Run-time dependencies the package declares: the program's font and Qt's translations of
    # its standard buttons; installed here too so the program runs from the build as it will
    # from the package.
    fonts-liberation qt6-translations-l10n
    # The time zones the export converts the clock's stamps through.
    tzdata
    # The map's coastlines and borders (GSHHG) and the netCDF library they are read with; the
    # package recommends both, the map draws without them.
    gmt-gshhg-low libnetcdf-dev
)

# What the tests and the benchmarks need beside it: test.sh installs these too.
TESSARIN_TEST_PACKAGES=(
    libbenchmark-dev
    # rigctld and rotctld run Hamlib's simulated radio and rotator for the tests.
    libhamlib-utils
    # cwdaemon on its null device, the keyer the F-keys' tests send to.
    cwdaemon
    # Tests that need a real X server, and reading the window icon there.
    xvfb xauth x11-utils
    # A window manager for the tests of the entry page framed as on a desktop.
    openbox
    # The screen reader's accessibility bus, for the contacts list's screen-reader test.
    dbus-daemon at-spi2-core
    # The package tests: building the .deb, checking it and its menu entry.
    dpkg-dev file lintian desktop-file-utils
    # The AppStream entry's check.
    appstream
    # Reading back the map's saved pictures with a reader of its own.
    imagemagick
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

# TESSARIN_PACKAGES_FOR=program (run.sh) installs the program's packages only; unset, the
# tests' as well. With TESSARIN_PACKAGES_LIST=1 the packages are listed, one a line, and nothing
# is installed.
case "${TESSARIN_PACKAGES_FOR:-all}" in
program) TESSARIN_PACKAGES=("${TESSARIN_PROGRAM_PACKAGES[@]}") ;;
all) TESSARIN_PACKAGES=("${TESSARIN_PROGRAM_PACKAGES[@]}" "${TESSARIN_TEST_PACKAGES[@]}") ;;
*)
    echo "ensure-packages.sh: TESSARIN_PACKAGES_FOR is 'program' or unset, not '${TESSARIN_PACKAGES_FOR}'" >&2
    return 2 2>/dev/null || exit 2
    ;;
esac
if [ "${TESSARIN_PACKAGES_LIST:-}" = 1 ]; then
    printf '%s\n' "${TESSARIN_PACKAGES[@]}"
else
    tessarin_ensure_packages "${TESSARIN_PACKAGES[@]}"
fi
