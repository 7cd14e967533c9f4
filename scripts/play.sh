#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game.
# JOBS=N sets the build's parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "play: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac
mkdir -p build
log=build/build.log
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKV_PLATFORM=ON -DSKV_BENCH=OFF -DSKV_WERROR=OFF &&
       cmake --build build -j"$jobs" --target skarvello; } > "$log" 2>&1; then
    tail -50 "$log"
    echo "play: the build failed; the whole log is in $log" >&2
    exit 1
fi
exec build/skarvello "$@"
