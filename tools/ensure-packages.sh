#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the build and the tests need and is not yet there.
# Sourced by run.sh and test.sh; quick when everything is present.
set -euo pipefail

TESSARIN_PACKAGES=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-base-dev-tools
    libbenchmark-dev
    fonts-dejavu-core
    # Run-time dependencies the package declares: the program's font, Qt's translations of
    # its standard buttons and the SVG icon engine that draws its icon; installed here too so
    # the program runs from the build as it will from the package.
    fonts-liberation qt6-translations-l10n libqt6svg6
    # Page tests that need a real X server, and the screen reader's accessibility bus.
    xvfb xauth dbus-daemon at-spi2-core
    # The package tests: building the .deb, checking it and its menu entry.
    dpkg-dev file lintian desktop-file-utils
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
