#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# SKV_SANITIZE=1 builds and runs them with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=build-test
args=(-DSKV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${SKV_SANITIZE:-0}" = 1 ]; then
    dir=build-asan
    args+=(-DSKV_SANITIZE=ON -DSKV_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" "${args[@]}"
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
