#!/usr/bin/env bash
# Where the memory of a level played and drawn goes: the release game plays level LEVEL headless
# with the autopilot (on a data folder a first start set up, as bench/figures.sh does) while its
# /proc/PID/smaps is read every fifth of a second; the reading with the most resident memory is
# summed by mapping: the software renderer's code (libLLVM, swrast_dri), the heap, anonymous
# mappings (other threads' heaps, large blocks, the JIT's code), the game's own code and the other
# libraries. The bare context's peak (max RSS) is printed beside it for scale. The sampled peak
# can miss the true one by what a fifth of a second allocates.
#
# Usage: bench/level-memory.sh [LEVEL]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-30}

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
build/release/ringroll --headless --seconds 0 --prefs-dir "$work/prefs" >/dev/null 2>&1
/usr/bin/time -f %M -o "$work/bare" build/release/BareContext --headless >/dev/null

build/release/ringroll --headless --autoplay --level "$level" --seed 1 --fixed-dt 0.0166667 \
    --prefs-dir "$work/prefs" >/dev/null 2>&1 &
pid=$!
best=0
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    if [ -n "$rss" ] && [ "$rss" -gt "$best" ] && cp "/proc/$pid/smaps" "$work/peak" 2>/dev/null; then
        best=$rss
    fi
    sleep 0.2
done
wait "$pid"

echo "level $level played and drawn: sampled peak $((best / 1024)) MB resident; the bare context's max RSS $(($(cat "$work/bare") / 1024)) MB"
awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
        path = $6
        if (path == "") kind = "anonymous mappings"
        else if (path == "[heap]") kind = "heap"
        else if (path ~ /libLLVM/) kind = "libLLVM (the renderer'"'"'s compiler)"
        else if (path ~ /swrast_dri/) kind = "swrast_dri (the software renderer)"
        else if (path ~ /\/ringroll$/) kind = "the game'"'"'s code"
        else if (path ~ /^\[/) kind = "stacks and kernel pages"
        else kind = "other libraries"
        next
    }
    /^Rss:/ { kb[kind] += $2 }
    END { for (k in kb) printf "%8.1f MB  %s\n", kb[k] / 1024, k }
' "$work/peak" | sort -rn
