#!/usr/bin/env bash
# Builds the program with its tests and benchmarks, then runs every benchmark in build/bench.
# Each benchmark prints its figure; its label states the goal it is measured against.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh -DPELODP_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
export PELODP_BOX_ADDRESS=127.0.0.1:2323
shopt -s nullglob
status=0
for b in build/bench/*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" || status=1
done
exit $status
