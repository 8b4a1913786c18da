#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan + UBSan; the fuzz preset) and runs each for 60 seconds
# (the fuzz label); extra arguments go to ctest. Installs clang and libFuzzer first when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" game fuzz
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz "$@"
