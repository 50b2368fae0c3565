#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and is not yet there.
# Sourced by run.sh and test.sh; quick when everything is present.
set -euo pipefail

TESSARIN_PACKAGES=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-base-dev-tools
    libbenchmark-dev
    fonts-dejavu-core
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
