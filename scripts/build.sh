#!/usr/bin/env bash
# Configures and builds into ./build; extra arguments go to cmake.
# PELODP_JOBS sets the number of parallel compile jobs (default: all cores); ccache is used when present.
# PELODP_BUILD_DIR builds into another folder (default: build), PELODP_TARGETS builds only the
# named targets (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${PELODP_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
# Ninja builds do not always rerun AUTOMOC when a merge brings new Q_OBJECT headers; dropping
# the stamps makes it rescan (it still runs moc only on files that changed).
find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
targets=()
for target in ${PELODP_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$dir" -j "${PELODP_JOBS:-$(nproc)}" "${targets[@]}"
