#!/usr/bin/env python3
"""Writes an input script that rides a race of `skarvello simulate` to its finish.

The flow tests replay scripts made with this (tests/data/*.txt); after a change to a level
or to the ride's tuning a script may no longer finish, and this makes a new one:

  scripts/make_race_script.py --game build/skarvello --seed 1 -- --level 1 --seconds 480

Everything after "--" goes to `simulate`. The script is refined run by run: it closes the
help pages that stop the game, presses the revive button at each revive offer, and moves the
bike into the lane of every checkpoint, star and useful pickup the spawners place, until the
race ends with both objectives met or the tries run out. It prints the best script found on
standard output and the outcome on standard error. --prefix FILE puts a script's lines first
(menu presses before the race); --store DIR starts every run from a copy of a saved store.
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

RANK = {"complete": 4, "without_stars": 3, "without_checkpoints": 2, "without_both": 1}
WANTED = ("Check_point", "Star", "Shield", "Health_pack", "Revive", "Boost")


def run(args, script, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if args.store:
        shutil.copytree(args.store, os.path.join(work, "data"))
    paths = {k: os.path.join(work, k) for k in ("in.txt", "t.csv", "e.jsonl", "data")}
    with open(paths["in.txt"], "w") as f:
        f.write(script)
    out = subprocess.run([args.game, "simulate", *args.simulate, "--seed", str(args.seed),
                          "--data-dir", paths["data"], "--input", paths["in.txt"],
                          "--trace", paths["t.csv"], "--events", paths["e.jsonl"]],
                         capture_output=True, text=True, check=True)
    with open(paths["e.jsonl"]) as f:
        events = [json.loads(line) for line in f]
    with open(paths["t.csv"]) as f:
        rows = [r for r in csv.DictReader(f) if r["current_point"] != ""]
    return json.loads(out.stdout), events, rows


def build(prefix, targets, dismiss, presses):
    lines = list(prefix) + [f"{f} swipe {d}" for f, d in dismiss]
    lines += [f"{f} press revive_button" for f in presses]
    lane, free = 2, 0
    for frame, want in sorted(targets):
        frame = max(frame, free)
        while lane != want:  # one lane a swipe, a slide apart
            lines.append(f"{frame} swipe {'right' if want > lane else 'left'}")
            lane += 1 if want > lane else -1
            frame += 25
        free = frame
    lines.sort(key=lambda s: int(s.split()[0]))
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--prefix", default="")
    p.add_argument("--store", default="")
    p.add_argument("--tries", type=int, default=24)
    p.add_argument("simulate", nargs=argparse.REMAINDER)
    args = p.parse_args()
    if args.simulate[:1] == ["--"]:
        args.simulate = args.simulate[1:]
    prefix = []
    if args.prefix:
        with open(args.prefix) as f:
            prefix = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    work = tempfile.mkdtemp(prefix="race_script_")
    targets, dismiss, presses, best = [], [], [], None
    try:
        for _ in range(args.tries):
            script = build(prefix, targets, dismiss, presses)
            s, events, rows = run(args, script, os.path.join(work, "run"))
            value = (RANK.get(s["outcome"], 0), min(s["checkpoints"], 4) + min(s["stars"], 8))
            if best is None or value > best[0]:
                best = (value, script, s["outcome"])
            if value[0] == 4:
                break
            end = min([e["frame"] for e in events
                       if e["type"] in ("outcome", "failed", "revive_offer")] + [10**9])
            # A help page holds the game (time scale 0) until a vertical swipe.
            stopped = [int(r["frame"]) for r in rows if float(r["time_scale"]) == 0]
            starts = [f for i, f in enumerate(stopped)
                      if (i == 0 or stopped[i - 1] != f - 1) and f < end
                      and all(abs(f + 10 - d[0]) > 3 for d in dismiss)]
            if starts and len(dismiss) < 2:
                dismiss.append((starts[0] + 10, "down" if dismiss else "up"))
                continue
            offers = [e["frame"] for e in events if e["type"] == "revive_offer"]
            if len(offers) > len(presses):
                presses.append(offers[len(presses)] + 20)
                continue
            # Into the lane of each wanted pickup a little before its waypoint, once the bike
            # rides (lane swipes before the start's "GO!" are not taken).
            go = min([e["frame"] for e in events if e["type"] == "go"] + [10**9]) + 1
            reached = {}
            for r in rows:
                reached.setdefault(int(r["current_point"]), []).append(int(r["frame"]))
            waypoints = max(reached) + 1 if reached else 1
            targets = sorted({(max(f[0] - 30, e["frame"], go), e["lane"])
                              for e in events if e["type"] == "spawn" and e["what"] in WANTED
                              for f in [[x for x in reached.get((e["waypoint"] - 1) % waypoints,
                                                                [])
                                         if x > e["frame"]]] if f})
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"outcome: {best[2]}", file=sys.stderr)
    sys.stdout.write(best[1])
    return 0 if best[0][0] > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
