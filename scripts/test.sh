#!/usr/bin/env bash
# Checks the formatting, then builds and runs the whole test suite twice: optimised
# (relwithtests), so faults that only optimisation shows are seen, and under ASan + UBSan
# (asan, a debug build; there the every-level plays are left out, the optimised run has them).
# Warnings are errors in both. Then every level is played for the difficulty curve (the levels label,
# on the optimised build). Last the browser build (from the relwithtests build's resources) is
# played in headless Chromium (the web label). Installs what the game and the tests need first, and
# the browser step what it needs (scripts/packages/). CMAKE_BUILD_PARALLEL_LEVEL limits every build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" game test
cd "$root"
"$root/scripts/check-format.sh"
# No sound device is needed, and Mesa's software driver keeps some memory until exit; these reach
# the game runs that the scenario tests start too.
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
for preset in relwithtests asan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== levels"
ctest --preset levels
echo "== web"
"$root/scripts/web/build.sh"
ctest --preset web
