#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked .h or .cpp file differs from what
# clang-format makes of it with the repository's .clang-format. Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
echo "check-format: every tracked .h and .cpp file is formatted"
