#!/usr/bin/env bash
# Runs the README's sharded balance sweep on this machine, once through GNU parallel (`-S :`,
# the local host, in the README's command line form) and once as a Slurm job array where a
# Slurm controller is installed, merges the shards with `balance merge` and checks the merged
# files byte for byte against the unsharded run. Prints the time of each.
#   sharded_sweep.sh GAME WORK
# Exits 77 (skipped) when GNU parallel is missing.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: sharded_sweep.sh GAME WORK" >&2
    exit 2
fi
[ -x "$1" ] || { echo "sharded_sweep: '$1' is not an executable" >&2; exit 2; }
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
ARGS="--levels 1 --bikes 1-2 --skills 0.5 --races 4 --seconds 30"
shards=4
files=(results.jsonl summary.csv report.html sweep.json)

if ! parallel --version 2>/dev/null | grep -q "GNU parallel"; then
    echo "skipped: GNU parallel is not installed (scripts/deps.sh installs it)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f s", b - a }'; }

# Compares the merged folder with the unsharded run's.
check() {
    local how=$1 dir=$2 failed=0
    for f in "${files[@]}"; do
        if ! cmp "whole/$f" "$dir/$f"; then
            echo "FAILED: $how: $dir/$f differs from the unsharded run's"
            failed=1
        fi
    done
    [ $failed = 0 ] && echo "$how: the merged files are the unsharded run's, byte for byte"
    return $failed
}

t=$(now)
# shellcheck disable=SC2086
"$game" balance $ARGS --jobs $shards --out whole >whole.log 2>&1 || { cat whole.log; exit 1; }
echo "unsharded run, $shards threads: $(since "$t")"

t=$(now)
parallel -S : --sshdelay 0.2 \
    "cd $PWD && $game balance $ARGS --jobs 1 --shard {}/$shards --out shards/{}" \
    ::: $(seq $shards) >parallel.log 2>&1 || { cat parallel.log; exit 1; }
echo "$shards shards through GNU parallel -S : (one thread each): $(since "$t")"
t=$(now)
"$game" balance merge shards/* --out merged >merge.log 2>&1 || { cat merge.log; exit 1; }
echo "balance merge: $(since "$t")"
check "GNU parallel" merged

if command -v slurmctld >/dev/null && command -v sbatch >/dev/null &&
    scontrol ping 2>/dev/null | grep -q UP; then
    t=$(now)
    sbatch --wait --array=1-$shards --cpus-per-task=1 --output=slurm_%a.log --wrap \
        "$game balance $ARGS --jobs 1 --shard \$SLURM_ARRAY_TASK_ID/$shards --out slurm/\$SLURM_ARRAY_TASK_ID" \
        >sbatch.log 2>&1 || { cat sbatch.log slurm_*.log; exit 1; }
    "$game" balance merge slurm/* --out slurm_merged >>sbatch.log 2>&1 || { cat sbatch.log; exit 1; }
    echo "$shards shards as a Slurm job array, merged: $(since "$t")"
    check "Slurm" slurm_merged
else
    echo "Slurm: not run (no Slurm controller installed and up)"
fi
