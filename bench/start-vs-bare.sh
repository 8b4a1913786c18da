#!/usr/bin/env bash
# The game's start and memory against the platform's floor, side by side in one run: the release
# game, headless, from exec to its first presented frame (the shipped scene, the long-lived managers,
# the main menu requested; a player's second start on one data folder), and BareContext, which opens
# the same hidden offscreen 720x1280 GL ES 3 window, clears it, presents one frame and exits. The two
# start in turn, RUNS times each, so the machine's load falls on both alike.
#
# Figures (medians over the runs):
#  - start to first presented frame, each program's and the game's as a ratio to the bare one's;
#  - peak memory (max RSS) of each start, and the game's above the bare context's;
#  - peak memory of the game over a whole level played and drawn (the autopilot on the busiest
#    level, its finish and the level-complete screen, on the same data folder as the starts, whose
#    first start stored the linked GL programs), above the bare context's.
#
# Usage: bench/start-vs-bare.sh [RUNS] [LEVEL]   (defaults: 10 starts each, level 30)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
level=${2:-30}

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
game=build/release/ringroll
bare=build/release/BareContext
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
game_args=(--headless --seconds 0 --prefs-dir "$work/prefs")
"$game" "${game_args[@]}" >/dev/null 2>&1
"$bare" --headless >/dev/null

# The game's log lines carry local wall-clock time to the millisecond.
game_presented_ns() {
    local stamp
    stamp=$(sed -n 's/^\[\([^]]*\)\].*first frame presented.*/\1/p' "$1")
    date -d "$stamp" +%s%N
}

# One start of each; appends "ms rss_kb" to $work/<name>.
start_bare() {
    local t0
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$bare" --headless >"$work/out"
    local presented
    presented=$(sed -n 's/^presented_at_ns //p' "$work/out")
    echo "$(((presented - t0) / 1000000)) $(cat "$work/rss")" >>"$work/bare"
}
start_game() {
    local t0
    t0=$(date +%s%N)
    SPDLOG_LEVEL=debug /usr/bin/time -f %M -o "$work/rss" "$game" "${game_args[@]}" >/dev/null 2>"$work/out"
    echo "$((($(game_presented_ns "$work/out") - t0) / 1000000)) $(cat "$work/rss")" >>"$work/game"
}

# Median of column $2 of file $1.
median() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

for _ in $(seq "$runs"); do
    start_bare
    start_game
done

bare_ms=$(median "$work/bare" 1)
game_ms=$(median "$work/game" 1)
bare_kb=$(median "$work/bare" 2)
game_kb=$(median "$work/game" 2)
echo "start to first presented frame, median of $runs starts each:"
echo "  bare context $bare_ms ms, game $game_ms ms: ratio $(awk -v g="$game_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", g / b }')x (goal <= 2x)"
echo "peak memory (max RSS) of a start:"
echo "  bare context $((bare_kb / 1024)) MB, game $((game_kb / 1024)) MB: $(((game_kb - bare_kb) / 1024)) MB above the bare context"

# A level played and drawn holds every mesh, material, screen and text the run has shown.
/usr/bin/time -f %M -o "$work/rss" "$game" --headless --autoplay --level "$level" --seed 1 --fixed-dt 0.0166667 \
    --prefs-dir "$work/prefs" >"$work/played.out" 2>/dev/null
played_kb=$(cat "$work/rss")
echo "peak memory over level $level played and drawn ($(grep -o "^level $level: [a-z]*" "$work/played.out" || echo "no result")):"
echo "  game $((played_kb / 1024)) MB: $(((played_kb - bare_kb) / 1024)) MB above the bare context (goal <= 40 MB)"
