#!/usr/bin/env bash
# Runs the same headless races with two builds of the game and compares what they write:
# the summary (without its wall and process clocks), the event stream and the trace, byte for byte.
#   scripts/compare_runs.sh OLD_BINARY NEW_BINARY [SECONDS]
# Exits 0 when every run matches, 1 when one differs (the differing files are kept).
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: compare_runs.sh OLD_BINARY NEW_BINARY [SECONDS]" >&2
    exit 2
fi
old=$1
new=$2
seconds=${3:-240}
for b in "$old" "$new"; do
    [ -x "$b" ] || { echo "compare_runs: '$b' is not an executable" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A first-time rider: the lane changes dismiss the tutorial pages and keep the race going.
cat >"$work/racing.txt" <<'EOF'
910 swipe down
1500 swipe up
1800 swipe left
2400 swipe right
3000 swipe right
3600 swipe left
4200 swipe down
4800 swipe left
5400 swipe up
6000 swipe right
7200 swipe left
8400 swipe right
9600 swipe up
EOF
# Both tutorial pages dismissed at once and lane changes that dodge enough traffic to
# finish the three laps of level 1 (about 106 seconds, outcome "without_both").
cat >"$work/finishing.txt" <<'EOF'
910 swipe up
1900 swipe down
3057 swipe right
4518 swipe left
4632 swipe left
4648 swipe left
4700 swipe right
4722 swipe right
4862 swipe left
4892 swipe left
5048 swipe right
5291 swipe right
5569 swipe left
5599 swipe left
5766 swipe right
5861 swipe right
5968 swipe left
EOF
# Nothing at all: the race stops at the first tutorial page.
: >"$work/idle.txt"

failed=0
run() {
    local bin=$1 out=$2 level=$3 seed=$4 input=$5
    "$bin" simulate --level "$level" --seconds "$seconds" --seed "$seed" \
        --input "$work/$input.txt" --events "$out.events" --trace "$out.trace" \
        | sed -E 's/"(wall|process)_seconds":[^,}]*,?//g' >"$out.summary"
}

for level in 1 2 3 4 5 6; do
    for seed in 1 7 12345; do
        for input in racing finishing idle; do
            name="l${level}_s${seed}_${input}"
            run "$old" "$work/old_$name" "$level" "$seed" "$input"
            run "$new" "$work/new_$name" "$level" "$seed" "$input"
            for ext in summary events trace; do
                if ! cmp -s "$work/old_$name.$ext" "$work/new_$name.$ext"; then
                    keep=$(mktemp -d /tmp/compare_runs.XXXXXX)
                    cp "$work/old_$name.$ext" "$work/new_$name.$ext" "$keep/"
                    echo "DIFFERS: level $level seed $seed input $input ($ext), kept in $keep"
                    failed=1
                fi
            done
            if [ $failed = 0 ]; then
                echo "same: level $level seed $seed input $input" \
                    "($(wc -l <"$work/new_$name.events") events)"
            fi
        done
    done
done
exit $failed
