#!/usr/bin/env bash
# Configures and builds into ./build; extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# Ninja builds do not always rerun AUTOMOC when a merge brings new Q_OBJECT headers; dropping
# the stamps makes it rescan (it still runs moc only on files that changed).
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -j "$(nproc)"
