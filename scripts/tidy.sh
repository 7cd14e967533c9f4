#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the C++ sources changed against a base and
# fails on any finding.
#   scripts/tidy.sh            the files changed since `git merge-base HEAD origin/main`
#                              (HEAD~1 without an origin/main)
#   scripts/tidy.sh REV        the files changed since REV
#   scripts/tidy.sh --all      every source file
# BUILD=dir takes the compile commands from dir (default: build-tidy, configured here when it
# has none). JOBS=N runs N clang-tidy processes at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "tidy: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac
dir=${BUILD:-build-tidy}
# Configured every time (a few seconds), so the compile commands follow the CMake files.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [ "${1:-}" = --all ]; then
    mapfile -t files < <(git ls-files '*.cpp')
else
    base=${1:-}
    if [ -z "$base" ]; then
        if git rev-parse -q --verify origin/main >/dev/null; then
            base=$(git merge-base HEAD origin/main)
        else
            base=HEAD~1
        fi
    fi
    if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
        echo "tidy: no commit '$base' to compare with (a shallow clone?)" >&2
        exit 2
    fi
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp')
fi
# Only the files the build compiles (the compile commands name them by absolute path).
root=$(pwd)
checked=()
for f in "${files[@]}"; do
    grep -qF "\"file\": \"$root/$f\"" "$dir/compile_commands.json" && checked+=("$f")
done
if [ ${#checked[@]} -eq 0 ]; then
    echo "tidy: no changed source file to check"
    exit 0
fi
echo "tidy: checking ${#checked[@]} file(s)"
# The build's flags are gcc's: clang leaves out the ones it does not know, and the build's
# -Werror does not turn clang's own warnings into findings. The counts of warnings held back
# (outside our sources, or checks left out) are dropped from the output.
if ! printf '%s\0' "${checked[@]}" |
    xargs -0 -n 1 -P "$jobs" clang-tidy -p "$dir" --quiet \
        --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error \
        2> >(grep -vE '^[0-9]+ warnings? generated\.$' >&2); then
    echo "tidy: findings above" >&2
    exit 1
fi
echo "tidy: no findings"
