#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
mkdir -p build
log=build/build.log
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKV_PLATFORM=ON -DSKV_BENCH=OFF -DSKV_WERROR=OFF &&
       cmake --build build -j"$(nproc)" --target skarvello; } > "$log" 2>&1; then
    tail -50 "$log"
    echo "play: the build failed; the whole log is in $log" >&2
    exit 1
fi
exec build/skarvello "$@"
