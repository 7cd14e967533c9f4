#!/usr/bin/env bash
# Builds the tests of the balance runner, its sweep and the block pool with ThreadSanitizer
# in build-tsan (only what they need) and runs them; any race reported fails.
# JOBS=N sets the parallel jobs of the build (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "tsan: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac
dir=build-tsan
# -O1 and line tables only keep the build short; the reports still name file and line.
cmake -S . -B "$dir" -DSKV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKV_TSAN=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DSKV_BENCH=OFF
cmake --build "$dir" -j"$jobs" --target test_threads
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$dir" --output-on-failure -j"$jobs" -R '^(BalanceRunner|BalanceCommand|BalanceSweep|BlockPool)\.'
