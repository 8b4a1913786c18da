#!/usr/bin/env bash
# Headless simulation speed: game seconds per wall-clock second of the release game simulating
# without drawing (--no-render), the autopilot playing LEVELS levels in a row from a fresh data
# folder through the result screens and the main menu, at 60 frames per game second. The wall
# clock runs from exec to exit, so the start and the shutdown count too. Goal: 200x or more, on
# one core:
#
#   taskset -c 5 bench/sim-speed.sh [LEVELS] [SEED]     (defaults: 10 levels, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-10}
seed=${2:-1}

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

start=$(date +%s%N)
SPDLOG_LEVEL=debug build/release/ringroll --no-render --autoplay --levels "$levels" --seed "$seed" \
    --fixed-dt 0.0166667 --prefs-dir "$work/prefs" >"$work/out" 2>"$work/err"
wall_ns=$(($(date +%s%N) - start))

# "ran 12574 frames, 209.6 s of game time, in 7.21 s"
read -r frames game_seconds < <(sed -n 's/.*ran \([0-9]*\) frames, \([0-9.]*\) s of game time.*/\1 \2/p' "$work/err")
won=$(grep -c '^level [0-9]*: won' "$work/out" || true)
failed=$(grep -c '^level [0-9]*: failed' "$work/out" || true)
awk -v frames="$frames" -v game="$game_seconds" -v wall="$wall_ns" -v won="$won" -v failed="$failed" 'BEGIN {
    wall /= 1e9
    printf "%d levels played (%d won, %d failed): %d frames, %.1f s of game time in %.2f s wall clock\n",
           won + failed, won, failed, frames, game, wall
    printf "simulation speed %.0fx real time (goal >= 200x), %.0f us per frame\n", game / wall, wall * 1e6 / frames
}'
