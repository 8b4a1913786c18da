#!/usr/bin/env bash
# The finish's multiplier on every designed level: the autopilot plays each level headless, without
# drawing, from a fresh data folder, and the table lists what its won line reports.
#   scripts/multipliers.sh [BINARY] [SEED]      (defaults: build/debug/ringroll, seed 3)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root/build/debug/ringroll}"
seed="${2:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy binary seed work
seq 1 30 | xargs -P 8 -I{} sh -c \
    '"$binary" --headless --no-render --autoplay --level {} --seed "$seed" --fixed-dt 0.0166667 \
         --prefs-dir "$work/{}" >"$work/{}.out" 2>/dev/null || true'
printf '%-6s %-11s %s\n' level multiplier result
for level in $(seq 1 30); do
    line="$(grep "^level $level:" "$work/$level.out" || echo "level $level: no result")"
    multiplier="$(sed -n 's/.*multiplier=\([0-9.]*\).*/\1/p' <<<"$line")"
    printf '%-6s %-11s %s\n' "$level" "${multiplier:--}" "${line#level $level: }"
done
