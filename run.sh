#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs and is missing, builds both programs (tessarin and
# tessarin-export, in build/bin/) and starts Tessarin. The tests' tools are test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
TESSARIN_PACKAGES_FOR=program
source tools/ensure-packages.sh
cmake -S . -B build -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF >/dev/null
cmake --build build --target tessarin tessarin-export -j"$(nproc)"
exec ./build/bin/tessarin "$@"
