#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# SKV_SANITIZE=1 builds and runs them with AddressSanitizer and UndefinedBehaviorSanitizer.
# JOBS=N sets the parallel jobs of the build and of the tests (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "test: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac
dir=build-test
args=(-DSKV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${SKV_SANITIZE:-0}" = 1 ]; then
    dir=build-asan
    args+=(-DSKV_SANITIZE=ON -DSKV_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" "${args[@]}"
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
