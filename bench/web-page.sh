#!/usr/bin/env bash
# The browser page's figures, in Debian's headless Chromium on 127.0.0.1 (SwiftShader's WebGL 2):
# what each file of the build weighs as built and as the server sends it (brotli), the bytes a first
# visit transfers and the time from navigation to the first frame in which a tap reaches the main
# menu (median of LOADS first visits, each in a fresh profile: web/load-time.mjs), and the frame
# time of the autopilot's level 1 (web/frame-time.mjs). Build the page first (scripts/web/build.sh).
#
# Usage: bench/web-page.sh [LOADS] [web build folder]   (5, build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
loads=${1:-5}
folder=${2:-build/web}
[ -f "$folder/sw.js" ] || { echo "web-page: no sealed build in $folder; run scripts/web/build.sh" >&2; exit 1; }
echo "web-page: $(date -u +%Y-%m-%dT%H:%MZ), commit $(git rev-parse --short HEAD), $(nproc) cores," \
    "load $(cut -d' ' -f1 /proc/loadavg)"
for file in index.html index.js index.wasm index.data; do
    printf 'web-page: %-11s %9d bytes, %9d as brotli\n' "$file" "$(stat -c %s "$folder/$file")" \
        "$(stat -c %s "$folder/$file.br")"
done
(cd web && node load-time.mjs "../$folder" "$loads" && node frame-time.mjs "../$folder") | sed 's/^/web-page: /'
