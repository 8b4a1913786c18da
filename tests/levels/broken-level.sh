#!/usr/bin/env bash
# The levels report's check catches a level that breaks the curve's rules: on a copy of the designer
# data whose level 7 lost its coins and its quarter pipes (so a player who never steers wins it), the
# check exits 1 and names both faults.
#   tests/levels/broken-level.sh BINARY
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp -r "$root/assets/." "$copy"
python3 - "$copy/levels/Level07.json" <<'PY'
import json, sys
from pathlib import Path
path = Path(sys.argv[1])
lines = path.read_text().splitlines()
level = json.loads("\n".join(l for l in lines if not l.lstrip().startswith("//")))
placements = level["overrides"]["LevelBuilder"]["placements"]
kept = []
for p in placements:
    if p["kind"] == "coins":
        continue
    if p["kind"] == "section" and p["road"].endswith("Quarter"):
        p = {"kind": "road", "z": p["z"], "length": p["length"]}
    kept.append(p)
level["overrides"]["LevelBuilder"]["placements"] = kept
path.write_text(lines[0] + "\n" + json.dumps(level, indent=2) + "\n")
PY
status=0
ASSETS="$copy" "$root/scripts/levels-report.sh" --check "$1" 2 >/dev/null 2>"$copy/rules.txt" || status=$?
cat "$copy/rules.txt"
[[ $status == 1 ]] || { echo "the check exited $status, not 1"; exit 1; }
grep -q "^rule broken: level 7: no coins$" "$copy/rules.txt"
grep -q "^rule broken: level 7: a player who never steers does not fail it$" "$copy/rules.txt"
