#!/usr/bin/env bash
# Builds the release game and runs it; extra arguments go to the game (try --help). Installs only
# what building and running the game needs (scripts/packages/game.txt) when it is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" game
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
exec "$root/build/release/ringroll" "$@"
