#!/usr/bin/env bash
# Times the same headless run with several builds of the game, alternating them run by run
# on one core, and prints each build's median and fastest `wall_seconds`.
#   scripts/time_runs.sh RUNS CORE BINARY... [-- SIMULATE_ARGUMENTS...]
# Without arguments after `--` the run is level 1's finished race, 180 s. FIELD=process_seconds
# times the whole process instead (builds whose summary has it).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 3 ]; then
    echo "usage: time_runs.sh RUNS CORE BINARY... [-- SIMULATE_ARGUMENTS...]" >&2
    exit 2
fi
runs=$1
core=$2
shift 2
case "$runs" in ''|*[!0-9]*|0) echo "time_runs: RUNS must be a positive number, not '$runs'" >&2; exit 2 ;; esac
case "$core" in ''|*[!0-9]*) echo "time_runs: CORE must be a processor number, not '$core'" >&2; exit 2 ;; esac
bins=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    [ -x "$1" ] || { echo "time_runs: '$1' is not an executable" >&2; exit 2; }
    bins+=("$1")
    shift
done
[ $# -gt 0 ] && shift
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--level 1 --seconds 180 --input tests/data/level1_finish.txt)

field=${FIELD:-wall_seconds}
case "$field" in wall_seconds|process_seconds) ;; *) echo "time_runs: FIELD is wall_seconds or process_seconds, not '$field'" >&2; exit 2 ;; esac
declare -A times
for ((i = 0; i < runs; i++)); do
    for b in "${bins[@]}"; do
        w=$(taskset -c "$core" "$b" simulate "${args[@]}" | grep -o "\"$field\":[0-9.e-]*" | cut -d: -f2)
        times[$b]+="$w "
    done
done
for b in "${bins[@]}"; do
    echo "$b: $(tr ' ' '\n' <<<"${times[$b]}" | grep . | sort -g |
        awk '{a[NR] = $1} END {printf "median %.4f s, fastest %.4f s, %d runs", a[int((NR + 1) / 2)], a[1], NR}')"
done
