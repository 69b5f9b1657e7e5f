#!/usr/bin/env bash
# Installs what is missing, builds PeloDP with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh -DPELODP_BUILD_TESTS=ON
jobs=${PELODP_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export PELODP_BOX_ADDRESS=127.0.0.1:2323
# The suite runs on a system that is not German, as many fresh installations are: the program
# sets its own number and date forms.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cd build
ctest --output-on-failure --timeout 300 -j "$jobs" "$@"
