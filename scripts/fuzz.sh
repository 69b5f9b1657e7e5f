#!/usr/bin/env bash
# Builds the libFuzzer drivers of tests/fuzz with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz and runs each for a number of seconds.
#   scripts/fuzz.sh [seconds] [driver...]     (default: 60 seconds, every driver)
# Each driver starts from its seed corpus in tests/fuzz/corpus/<driver> (kept small, in the
# repository) plus what earlier runs found in build-fuzz/corpus/<driver>. A run goes on after a
# finding; the inputs of findings are kept in build-fuzz/findings/<driver>/. At the end a table
# gives each driver's inputs run and findings.
# Too slow for CI; run it after touching a parser of outside input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
./scripts/install-deps.sh clang

drivers=("$@")
if [ ${#drivers[@]} -eq 0 ]; then
    drivers=(keller_frames gmh_blocks ktv02_blocks dosing_packets box_stream settings_file report_templates names
        stored_records)
fi

targets=""
for d in "${drivers[@]}"; do targets+=" fuzz_$d"; done
PELODP_BUILD_DIR=build-fuzz PELODP_TARGETS="$targets" ./scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" -DPELODP_BUILD_TESTS=OFF -DPELODP_BUILD_FUZZERS=ON

export QT_QPA_PLATFORM=offscreen
export PELODP_BOX_ADDRESS=127.0.0.1:2323
# Qt keeps caches for the life of the process; they are no leaks of an input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

summary=()
for d in "${drivers[@]}"; do
    corpus=build-fuzz/corpus/$d
    findings=build-fuzz/findings/$d
    log=build-fuzz/logs/$d.log
    mkdir -p "$corpus" "$findings" build-fuzz/logs
    before=$(find "$findings" -type f | wc -l)
    echo "== $d: $seconds s"
    # One worker that is restarted after a finding, so the run uses its whole time.
    "build-fuzz/fuzz/fuzz_$d" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_funcs=0 \
        -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$d" >"$log" 2>&1 || true
    runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    crashes=$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 | cut -d' ' -f2 || true)
    after=$(find "$findings" -type f | wc -l)
    summary+=("$(printf '%-18s %12s inputs   oom/timeout/crash %-9s new finding files %d' \
        "$d" "${runs:-0}" "${crashes:-0/0/0}" $((after - before)))")
done
echo
printf '%s\n' "${summary[@]}"
echo "Logs in build-fuzz/logs, inputs of findings in build-fuzz/findings."
