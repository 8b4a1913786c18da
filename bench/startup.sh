#!/usr/bin/env bash
# Start-up time of the release game: process start to the first presented frame, with the shipped
# scene, the nine long-lived managers and the main menu requested, rendered offscreen.
#
# Three figures:
#  - in-process: the game's own timestamp at the first present ("first frame presented N ms after
#    start", a debug line), counted from the start of its main run, over RUNS starts (median, worst);
#  - whole process: exec to exit of a run that quits after its first frame (--seconds 0), so it also
#    holds loading the program and shutting down; by hyperfine when it is installed
#    (apt-get install hyperfine), else timed here;
# and, to tell the game's share from the renderer's, exec to exit of the same start with nothing
# drawn (--no-render).
# All use one data folder that a first, unmeasured start has set up, as a player's second start.
#
# Usage: bench/startup.sh [RUNS]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
game=build/release/ringroll
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
args=(--headless --seconds 0 --prefs-dir "$prefs")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$game" "${args[@]}" >/dev/null 2>&1

# Median and worst of the numbers on standard input, in milliseconds.
summary() {
    sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms, worst %d ms over %d starts\n", v[int((NR + 1) / 2)], v[NR], NR }'
}

echo -n "start to first presented frame (in-process): "
for _ in $(seq "$runs"); do
    SPDLOG_LEVEL=debug "$game" "${args[@]}" 2>&1 >/dev/null | sed -n 's/.*first frame presented \([0-9]*\) ms.*/\1/p'
done | summary

# The same start without a GL context or drawing: what the game's own start-up costs.
echo -n "exec to exit without drawing (--no-render): "
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$game" --no-render --seconds 0 --prefs-dir "$prefs" >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000000))
done | summary

if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs "$runs" --shell=none "$game ${args[*]}"
else
    echo -n "exec to exit after the first frame (whole process): "
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$game" "${args[@]}" >/dev/null 2>&1
        echo $((($(date +%s%N) - start) / 1000000))
    done | summary
fi
