#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from the repository's clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
git ls-files '*.cpp' '*.hpp' '*.c' '*.h' | xargs clang-format --dry-run -Werror
echo "format: every source file follows .clang-format"
