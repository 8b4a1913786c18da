#!/usr/bin/env python3
"""The levels report's table and skin pacing, from the level files and the lines of the runs that
scripts/levels-report.sh made; with --check, the levels held to the difficulty curve's rules."""

import argparse
import json
import re
import sys
from pathlib import Path

RUN_SPEED = 9.0  # metres a second, the runner's speed off a combo
LEVELS = 30
BONUS_EVERY = 5
OBSTACLE_MODES = {"Obstacles/Slider": "slider", "Obstacles/Spinner": "spinner", "Obstacles/Pendulum": "pendulum"}

# The curve's rules.
FIRST_LEVELS_WIN = 0.95  # the human wins levels 1-3 at least this often
BONUS_WIN = 0.90  # every bonus level is a breather
LAST_LEVELS = range(26, 30)  # the last non-bonus levels, won between these shares
LAST_WIN_LOW, LAST_WIN_HIGH = 0.40, 0.70
STEEPEST_STEP = 0.25  # no non-bonus level this much harder than the non-bonus level before
COMBO_SMASH_LEVELS = 3  # levels where the perfect pilot smashes obstacles in a combo
LENGTH_SHARE = 5  # at least one level in this many makes ring length decide
FIRST_SKIN = range(6, 9)  # the level after which the first skin unlocks
SKIN_GAP = range(8, 13)  # levels between one unlock and the next, on average
PACING_SEEDS = 5


def read_level(path):
    text = "\n".join(line for line in path.read_text().splitlines() if not line.lstrip().startswith("//"))
    placements = json.loads(text)["overrides"]["LevelBuilder"]["placements"]
    kinds, modes = [], []
    level = {"coins": 0, "keys": 0, "obstacles": 0, "finish": 0.0}
    for p in placements:
        kind = p["kind"]
        if kind == "section":
            road = p["road"] if p["road"] != "stick" else "stick"
            if road not in kinds:
                kinds.append(road)
        elif kind == "obstacle":
            level["obstacles"] += 1
            mode = OBSTACLE_MODES.get(p["obstacle"], p["obstacle"])
            if mode not in modes:
                modes.append(mode)
        elif kind == "coins":
            level["coins"] += p.get("amount", 1)
        elif kind == "key":
            level["keys"] += 1
        elif kind == "finish":
            level["finish"] = p["z"]
    level["kinds"], level["modes"] = kinds, modes
    return level


LINE = re.compile(r"^level (\d+): (won|failed) (.*)$")


def fields(rest):
    return dict(item.split("=", 1) for item in rest.split() if "=" in item)


def read_line(path):
    """The level line of one run: (won, fields), or None when the run printed none."""
    if not path.exists():
        return None
    for line in path.read_text().splitlines():
        m = LINE.match(line)
        if m:
            return m.group(2) == "won", fields(m.group(3))
    return None


def read_pacing(path):
    """The levels after which the shopping player unlocked a skin, with the skin and how: in the
    store for its price, or won in a chest box."""
    unlocks, level = [], 0
    for line in path.read_text().splitlines() if path.exists() else []:
        m = LINE.match(line)
        if m:
            level = int(m.group(1))
        u = re.match(r"^store: unlocked (\w+) for (\d+)$", line)
        if u:
            unlocks.append((level, u.group(1), "for %s coins" % u.group(2)))
        if re.match(r"^chest: .* and a skin$", line):
            unlocks.append((level, "a skin", "from a chest box"))
    return unlocks


def pacing_means(pacing):
    """The mean level after which the first skin unlocks, and the mean number of levels from one
    unlock to the next, over every seed's unlocks; None where there is none."""
    firsts = [u[0][0] for u in pacing if u]
    gaps = [b[0] - a[0] for u in pacing for a, b in zip(u, u[1:])]
    first = sum(firsts) / len(firsts) if firsts else None
    gap = sum(gaps) / len(gaps) if gaps else None
    return first, gap


def result(run):
    if run is None:
        return "no result"
    won, f = run
    return "won" if won else "failed at %s s" % f.get("time", "?")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--levels", type=Path, required=True)
    ap.add_argument("--runs", type=Path, required=True)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    rows, broken = [], []
    seen_things = set()
    for n in range(1, LEVELS + 1):
        level = read_level(args.levels / ("Level%02d.json" % n))
        play = read_line(args.runs / ("play-%d-1.out" % n))
        idle = read_line(args.runs / ("idle-%d-1.out" % n))
        humans = [read_line(args.runs / ("human-%d-%d.out" % (n, s))) for s in range(1, args.seeds + 1)]
        wins = sum(1 for h in humans if h and h[0])
        short = sum(1 for h in humans if h and not h[0] and h[1].get("short") == "1")
        bonus = n % BONUS_EVERY == 0
        new = [t for t in level["kinds"] + level["modes"] if t not in seen_things]
        seen_things.update(new)
        rows.append({"n": n, "level": level, "play": play, "idle": idle, "win": wins / args.seeds,
                     "short": short, "bonus": bonus, "new": new})

    print("| level | s | road kinds | obstacles | coins | keys | idle | perfect: result, multiplier, pay "
          "| human wins | combos | smashes | breaks | human length fails |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        level, play = r["level"], r["play"]
        f = play[1] if play else {}
        perfect = result(play)
        if play and play[0]:
            perfect = "won x%s, %s" % (f.get("multiplier", "?"), f.get("paid", "?"))
        modes = " ".join("**%s**" % m if m in r["new"] else m for m in level["modes"])
        obstacles = "%d %s" % (level["obstacles"], modes) if level["obstacles"] else "0"
        kinds = ", ".join("**%s**" % k if k in r["new"] else k for k in level["kinds"]) or "plain"
        print("| %d%s | %.0f | %s | %s | %d | %d | %s | %s | %d %% | %s | %s | %s | %d |" % (
            r["n"], " (bonus)" if r["bonus"] else "", level["finish"] / RUN_SPEED, kinds,
            obstacles.strip(), level["coins"], level["keys"], result(r["idle"]), perfect,
            round(100 * r["win"]), f.get("combos", "-"), f.get("smashes", "-"), f.get("breaks", "-"),
            r["short"]))
    print()
    print("Bold: the first level of a road kind or an obstacle. Human: %d seeds of `--autoplay human`; length fails: its runs "
          "that failed on a half too short for the lean (\"short=1\"). Combos, smashes and breaks are the "
          "perfect pilot's." % args.seeds)

    pacing = [read_pacing(args.runs / ("pacing-%d.out" % seed)) for seed in range(1, PACING_SEEDS + 1)]
    print()
    print("Skin pacing: the levels after which a perfect player, declining every video, opening every chest "
          "and unlocking a skin whenever the coins pay for one, gets each skin (s: from the store, c: won in "
          "a chest box), over %d seeds:" % PACING_SEEDS)
    print()
    for seed, unlocks in enumerate(pacing, 1):
        shown = ", ".join("%d%s" % (level, "c" if how.startswith("from a chest") else "s") for level, _, how in unlocks)
        print("- seed %d: %s" % (seed, shown or "none"))
    first, gap = pacing_means(pacing)
    print("- on average: the first skin after level %s, then one every %s levels" % (
        "%.1f" % first if first else "-", "%.1f" % gap if gap else "-"))

    if args.check:
        broken = rules(rows, pacing_means(pacing))
        for rule in broken:
            print("rule broken: " + rule, file=sys.stderr)
        return 1 if broken else 0
    return 0


def rules(rows, means):
    broken = []
    plain = [r for r in rows if not r["bonus"]]
    for r in rows:
        n = r["n"]
        if not (r["play"] and r["play"][0]):
            broken.append("level %d: the perfect pilot does not win it" % n)
        if not r["bonus"] and not (r["idle"] and not r["idle"][0]):
            broken.append("level %d: a player who never steers does not fail it" % n)
        if not r["bonus"] and r["level"]["coins"] == 0:
            broken.append("level %d: no coins" % n)
        if n <= 3 and r["win"] < FIRST_LEVELS_WIN:
            broken.append("level %d: the human wins %.0f %%, under %.0f %%" % (n, 100 * r["win"], 100 * FIRST_LEVELS_WIN))
        if r["bonus"] and r["win"] < BONUS_WIN:
            broken.append("bonus level %d: the human wins %.0f %%, under %.0f %%" % (n, 100 * r["win"], 100 * BONUS_WIN))
        if n in LAST_LEVELS and not r["bonus"] and not LAST_WIN_LOW <= r["win"] <= LAST_WIN_HIGH:
            broken.append("level %d: the human wins %.0f %%, outside %.0f-%.0f %%" % (
                n, 100 * r["win"], 100 * LAST_WIN_LOW, 100 * LAST_WIN_HIGH))
        if len(r["new"]) > 1:
            broken.append("level %d: brings in %s at once" % (n, " and ".join(r["new"])))
    for before, after in zip(plain, plain[1:]):
        if before["win"] - after["win"] > STEEPEST_STEP + 1e-9:
            broken.append("level %d: the human wins %.0f points less than on level %d" % (
                after["n"], 100 * (before["win"] - after["win"]), before["n"]))
    smashing = [r["n"] for r in rows if r["play"] and int(r["play"][1].get("smashes", 0)) > 0]
    if len(smashing) < COMBO_SMASH_LEVELS:
        broken.append("only %d levels where a combo smashes obstacles (%s)" % (len(smashing), smashing))
    deciding = [r["n"] for r in rows if r["short"] > 0]
    if len(deciding) < len(rows) // LENGTH_SHARE:
        broken.append("only %d levels where ring length decides a run (%s)" % (len(deciding), deciding))
    first, gap = means
    if first is None or not FIRST_SKIN[0] <= first < FIRST_SKIN[-1] + 1:
        broken.append("the first skin unlocks after level %s on average, not %d-%d" % (
            "%.1f" % first if first else "none", FIRST_SKIN[0], FIRST_SKIN[-1]))
    if gap is None or not SKIN_GAP[0] <= gap < SKIN_GAP[-1] + 1:
        broken.append("a skin comes every %s levels on average, not %d-%d" % (
            "%.1f" % gap if gap else "-", SKIN_GAP[0], SKIN_GAP[-1]))
    return broken


if __name__ == "__main__":
    sys.exit(main())
