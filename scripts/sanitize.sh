#!/usr/bin/env bash
# Builds the program and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-sanitize and runs the whole suite there. Any memory error or undefined behaviour
# ends its test with a report. Extra arguments go to ctest (e.g. -R UpdateCheck).
# Too slow for CI; run it after touching a parser or memory handling.
# PELODP_JOBS sets the number of parallel compile and test jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh clang

PELODP_BUILD_DIR=build-sanitize ./scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" -DPELODP_BUILD_TESTS=ON

export QT_QPA_PLATFORM=offscreen
export PELODP_BOX_ADDRESS=127.0.0.1:2323
# Qt keeps some caches for the life of the process; only errors count here, leaks at exit do not.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-sanitize
# Everything runs several times slower under the sanitizers.
ctest --output-on-failure --timeout 900 -j "${PELODP_JOBS:-$(nproc)}" "$@"
