#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKV_BENCH=OFF > build.log 2>&1 || { cat build.log; exit 1; }
cmake --build build -j"$(nproc)" --target skarvello >> build.log 2>&1 || { tail -50 build.log; exit 1; }
exec build/skarvello "$@"
