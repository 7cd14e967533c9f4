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

When following the pickups does not finish (traffic changes lanes, so a lane picked for a
pickup may hold a vehicle), --steer rides the race a decision at a time instead: every
--step frames after "GO!" it tries each lane the bike can reach in the next two decisions,
runs the race --ahead frames further with each, and keeps the first move of the best, scored
by the pickups taken and the hits and deaths suffered. Revive offers met on the way are
answered; the tries run the decisions again with a longer look ahead.

For a rider who is to fail, --crash-at F1,F2,... steers for the score (coins, overtakes and
stunt ramps count more) until frame Fk of the k-th try, then into the traffic; no revive offer
is answered, and the failed popup's restart button starts the next try. --revive-at F1,...
rides into the traffic from frame Fk until the k-th death, whose revive offer is answered.
"""
import argparse
import concurrent.futures
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

RANK = {"complete": 4, "without_stars": 3, "without_checkpoints": 2, "without_both": 1}
WANTED = ("Check_point", "Star", "Shield", "Health_pack", "Revive", "Boost")


def run(args, script, work, seconds=None, trace=True):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if args.store:
        shutil.copytree(args.store, os.path.join(work, "data"))
    paths = {k: os.path.join(work, k) for k in ("in.txt", "t.csv", "e.jsonl", "data")}
    with open(paths["in.txt"], "w") as f:
        f.write(script)
    sim = list(args.simulate)
    if seconds is not None:
        at = sim.index("--seconds")
        sim[at + 1] = f"{seconds:.3f}"
    out = subprocess.run([args.game, "simulate", *sim, "--seed", str(args.seed),
                          "--data-dir", paths["data"], "--input", paths["in.txt"],
                          *(["--trace", paths["t.csv"]] if trace else []),
                          "--events", paths["e.jsonl"]],
                         capture_output=True, text=True, check=True)
    with open(paths["e.jsonl"]) as f:
        events = [json.loads(line) for line in f]
    rows = []
    if trace:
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


# What a decision's look ahead counts: the objectives' pickups most, then the useful ones;
# hits and deaths against it.
WORTH = {"Check_point": 14, "Star": 10, "Health_pack": 4, "Shield": 4, "Revive": 4,
         "Fuel": 4, "Boost": 1, "Slow_motion": 1, "Cash": 1}


# The same for a rider riding for the score.
CASH_WORTH = {"Stunt": 30, "Cash": 1, "Health_pack": 4, "Shield": 4, "Fuel": 4}


def worth(events, first, last, cash=False, crash=False):
    total, table, sign = 0.0, CASH_WORTH if cash else WORTH, -1 if crash else 1
    for e in events:
        if not first <= e["frame"] < last:
            continue
        if e["type"] == "pickup":
            total += table.get(e["tag"], 0)
        elif e["type"] == "overtake" and cash:
            total += 1
        elif e["type"] == "traffic_hit":
            total -= sign * (3 if e["shield"] else 12)
        elif e["type"] in ("death", "failed"):
            total -= sign * 60
    return total


def steer_script(prefix, dismiss, presses, moves, restarts=()):
    """The script of one lane a swipe at each (frame, +1 | -1) of `moves`."""
    lines = list(prefix) + [f"{f} swipe {d}" for f, d in dismiss]
    lines += [f"{f} press revive_button" for f in presses]
    lines += [f"{f} press failed_restart_button" for f in restarts]
    lines += [f"{f} swipe {'right' if d > 0 else 'left'}" for f, d in moves]
    lines.sort(key=lambda s: int(s.split()[0]))
    return "\n".join(lines) + "\n"


def steer(args, prefix, dismiss, presses, work, ahead):
    """Rides the race decision by decision; returns the script and the run's summary."""
    s, events, rows = run(args, steer_script(prefix, dismiss, presses, []), work + "/base")
    go = min([e["frame"] for e in events if e["type"] == "go"] + [10**9]) + 1
    held = {int(r["frame"]) for r in rows if float(r["time_scale"]) == 0}
    moves, presses, lane, t, restarts = [], list(presses), 2, go, []
    crash = [int(f) for f in args.crash_at.split(",")] if args.crash_at else []
    revive_at = [int(f) for f in args.revive_at.split(",")] if args.revive_at else []
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
    while True:
        ends = [e["frame"] for e in events if e["type"] in ("outcome", "failed")]
        ends = [f for f in ends if f > (restarts[-1] if restarts else 0)]
        if ends and ends[0] < t:
            if not crash or len(restarts) + 1 >= len(crash):
                break
            restarts.append(ends[0] + 47)
            _, events, rows = run(args, steer_script(prefix, dismiss, presses, moves, restarts),
                                  work + "/base")
            held = {int(r["frame"]) for r in rows if float(r["time_scale"]) == 0}
            go = min([e["frame"] for e in events
                      if e["type"] == "go" and e["frame"] > restarts[-1]] + [10**9]) + 1
            lane, t = 2, go
            continue
        if t > 60 * 600:
            break
        crashing = bool(crash) and t >= crash[len(restarts)]
        revived = sum(1 for e in events if e["type"] == "revive" and e["frame"] < t)
        crashing = crashing or revived < len(revive_at) and t >= revive_at[revived]
        offers = [e["frame"] for e in events
                  if e["type"] == "revive_offer" and e["frame"] + 20 not in presses]
        if offers and not crash:
            presses.append(offers[0] + 20)
            _, events, rows = run(args, steer_script(prefix, dismiss, presses, moves),
                                  work + "/base")
            held = {int(r["frame"]) for r in rows if float(r["time_scale"]) == 0}
            continue
        # Swipes made while the game stands are dropped: a decision waits for it to run.
        while t in held or t + 1 in held:
            t += 1
        plans = []
        for a in (-1, 0, 1):
            for b in (-1, 0, 1):
                if 1 <= lane + a <= 3 and 1 <= lane + a + b <= 3:
                    plan = moves + ([(t, a)] if a else []) + ([(t + args.step, b)] if b else [])
                    plans.append((a, b, plan))
        horizon = t + args.step + ahead

        def judge(item):
            a, b, plan = item
            _, ev, _ = run(args, steer_script(prefix, dismiss, presses, plan, restarts),
                           f"{work}/try{a}{b}", seconds=horizon / 60, trace=False)
            value = worth(ev, t, horizon, bool(crash), crashing)
            return value - 0.2 * (abs(a) + abs(b)), a, ev

        results = list(pool.map(judge, plans))
        best = {}
        for value, a, ev in results:
            if a not in best or value > best[a][0]:
                best[a] = (value, ev)
        a = max(best, key=lambda k: (best[k][0], -abs(k)))
        if a:
            moves.append((t, a))
            lane += a
        events = best[a][1]
        t += args.step
    pool.shutdown()
    script = steer_script(prefix, dismiss, presses, moves, restarts)
    s, events, _ = run(args, script, work + "/base")
    # Presses for offers a later move rode past find no button: they go.
    offers = {e["frame"] + 20 for e in events if e["type"] == "revive_offer"}
    presses = [f for f in presses if f in offers]
    script = steer_script(prefix, dismiss, presses, moves, restarts)
    s, events, _ = run(args, script, work + "/base")
    return script, s


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--prefix", default="")
    p.add_argument("--store", default="")
    p.add_argument("--tries", type=int, default=24)
    p.add_argument("--steer", action="store_true")
    p.add_argument("--step", type=int, default=24)
    p.add_argument("--ahead", type=int, default=90)
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--crash-at", default="")
    p.add_argument("--revive-at", default="")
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
            if args.steer:
                ahead = args.ahead
                for _ in range(max(1, args.tries - len(dismiss) - 1)):
                    script, s = steer(args, prefix, dismiss, [], work, ahead)
                    print(f"steered, ahead {ahead}: {s['outcome']} checkpoints "
                          f"{s['checkpoints']} stars {s['stars']}", file=sys.stderr)
                    value = (RANK.get(s["outcome"], 0),
                             min(s["checkpoints"], 4) + min(s["stars"], 8))
                    if value >= best[0] or args.crash_at:
                        best = (value, script, s["outcome"])
                    if value[0] == 4:
                        break
                    ahead += 30
                break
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
