#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/<list>.txt; default: game) when
# any is missing: game builds and runs the game, test adds the test suite's, bench the benchmarks',
# fuzz the libFuzzer programs', web the browser build's and its test's.
# As root it installs them with apt-get; otherwise it prints the exact line to run and stops.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(game)
wanted=()
for list in "${lists[@]}"; do
    file="$here/packages/$list.txt"
    [ -f "$file" ] || { echo "ringroll: no package list $file" >&2; exit 2; }
    mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*$' "$file")
done
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "ringroll: missing packages; run as root: apt-get update && $line" >&2
    exit 1
fi
echo "ringroll: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
