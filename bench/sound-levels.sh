#!/usr/bin/env bash
# The level and the spectrum of every effect the game plays, as sox measures them on the clips that
# tools/gen_sounds renders, and as the game plays them (each at its volume from the sound manager's
# template). Phone speakers play little below about 300 Hz or above 5 kHz, so the table gives the
# share of each clip's energy inside that band and the level of what is left of it on a phone.
#
# Columns: peak and RMS level of the clip (dBFS); the share of its energy below 300 Hz, in 300 Hz to
# 5 kHz, and above 5 kHz; its volume in the game; and the phone level: the RMS of the 300 Hz-5 kHz
# band plus the volume in dB, which is how loud it sounds on a phone. Needs sox (apt-get install sox).
#
# Usage: bench/sound-levels.sh [Resources folder]   (default build/relwithtests/Resources)
set -euo pipefail
cd "$(dirname "$0")/.."
resources=${1:-build/relwithtests/Resources}
command -v sox >/dev/null || { echo "sound-levels: sox is missing (apt-get install sox)" >&2; exit 1; }
[ -d "$resources/Sound" ] || { echo "sound-levels: no clips in $resources/Sound; build first" >&2; exit 1; }

# "<clip name> <volume>" for every effect of the sound manager's template.
volumes() {
    python3 - "$1" <<'PY'
import json, re, sys
text = re.sub(r'^\s*//.*$', '', open(sys.argv[1]).read(), flags=re.M)
for component in json.loads(text)["components"]:
    for sound in component.get("soundLists", []):
        print(sound["audioClipName"], sound["volume"])
PY
}

# RMS level in dBFS of a clip after the sox effects given (none: the whole clip).
rms_db() {
    local file=$1
    shift
    sox "$file" -n "$@" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'
}

peak_db() {
    sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'
}

echo "Sound levels of $(git rev-parse --short HEAD) on $(date -u +%Y-%m-%d), $(sox --version | awk '{print $NF}'):"
echo
echo "| clip | peak dBFS | RMS dBFS | < 300 Hz | 300 Hz-5 kHz | > 5 kHz | volume | phone level dB |"
echo "|---|---|---|---|---|---|---|---|"
while read -r clip volume; do
    file="$resources/Sound/$clip.wav"
    all=$(rms_db "$file")
    low=$(rms_db "$file" sinc -t 40 -300)
    band=$(rms_db "$file" sinc -t 40 300-5000)
    high=$(rms_db "$file" sinc -t 40 5000)
    awk -v c="$clip" -v p="$(peak_db "$file")" -v a="$all" -v l="$low" -v b="$band" -v h="$high" -v v="$volume" '
        function share(db) { return 100 * 10 ^ ((db - a) / 10) }
        BEGIN {
            printf "| %s | %.1f | %.1f | %.0f %% | %.0f %% | %.0f %% | %.2f | %.1f |\n",
                   c, p, a, share(l), share(b), share(h), v, b + 20 * log(v) / log(10)
        }'
done < <(volumes assets/templates/SoundManager.json)
