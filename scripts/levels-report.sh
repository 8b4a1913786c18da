#!/usr/bin/env bash
# The difficulty curve of the designed levels, measured: every level is played headless, without
# drawing, from a fresh data folder, by the perfect autopilot (--autoplay), by a player who never
# steers (--autoplay idle) and by the pilot that steers as a person does (--autoplay human) over
# SEEDS seeds; then a perfect player who declines every video plays levels 1 to 30 in a row,
# shopping, over five seeds, to show when the skins unlock. scripts/levels_report.py prints the table and the pacing
# from what the level files hold and what the runs' lines report.
#   scripts/levels-report.sh [--check] [BINARY] [SEEDS]   (defaults: build/relwithtests/ringroll, 20)
# --check also holds the levels to the curve's rules and exits 1, naming each rule broken.
# The runs use the default 720x1280 screen and fixed frames of 1/60 s; JOBS (default 3) run at once.
# ASSETS names a designer-data folder laid out like assets/ to play instead of the game's own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=()
if [[ "${1:-}" == --check ]]; then
    check=(--check)
    shift
fi
binary="${1:-$root/build/relwithtests/ringroll}"
seeds="${2:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
assets="${ASSETS:-$root/assets}"
export SDL_AUDIODRIVER=dummy binary work assets

{
    for level in $(seq 1 30); do
        echo "play $level 1"
        echo "idle $level 1"
        for seed in $(seq 1 "$seeds"); do echo "human $level $seed"; done
    done
} | xargs -P "${JOBS:-3}" -L 1 sh -c \
    '"$binary" --assets "$assets" --headless --no-render --autoplay "$0" --level "$1" --seed "$2" \
         --fixed-dt 0.0166667 --prefs-dir "$work/$0-$1-$2" >"$work/$0-$1-$2.out" 2>/dev/null || true
     rm -rf "$work/$0-$1-$2"'
# The chest's boxes and the store's draws are random: the pacing is played over five seeds.
seq 1 5 | xargs -P "${JOBS:-3}" -I{} sh -c \
    '"$binary" --assets "$assets" --headless --no-render --autoplay --shop --levels 30 --level 1 --seed {} \
         --fixed-dt 0.0166667 --prefs-dir "$work/pacing-{}" >"$work/pacing-{}.out" 2>/dev/null || true'


python3 "$root/scripts/levels_report.py" "${check[@]}" --levels "$assets/levels" --runs "$work" \
    --seeds "$seeds"
