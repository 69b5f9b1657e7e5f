#!/usr/bin/env bash
# Configures and builds into ./build; extra arguments go to cmake.
# PELODP_JOBS sets the number of parallel compile jobs (default: all cores); ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
# Ninja builds do not always rerun AUTOMOC when a merge brings new Q_OBJECT headers; dropping
# the stamps makes it rescan (it still runs moc only on files that changed).
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -j "${PELODP_JOBS:-$(nproc)}"
