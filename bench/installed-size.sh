#!/usr/bin/env bash
# Installed size of the release game: everything `cmake --install` lays out (the executable, the
# designer data, the generated sounds, scenery and pictures, the desktop entry and the icon), as
# `du -b` counts it (apparent sizes, folders included), against the goal of 5 MB (5,000,000 bytes);
# then the size by folder and the largest files.
#
# Usage: bench/installed-size.sh [FILES]   (the FILES largest files listed, default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-15}
goal=5000000

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null

total=$(du -sb "$prefix" | cut -f1)
verdict=$([ "$total" -le "$goal" ] && echo "within" || echo "over")
awk -v total="$total" -v goal="$goal" -v verdict="$verdict" -v count="$(find "$prefix" -type f | wc -l)" 'BEGIN {
    printf "installed size: %d bytes (%.2f MB) in %d files, %s the goal of %.1f MB\n",
           total, total / 1e6, count, verdict, goal / 1e6 }'
echo "by folder:"
du -b --max-depth=3 "$prefix" | sort -rn | sed -n '2,8p' | sed "s#$prefix/##"
echo "largest files:"
find "$prefix" -type f -printf '%s %P\n' | sort -rn | head -n "$files"
