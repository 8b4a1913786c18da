#!/usr/bin/env bash
# Serves the browser build on http://127.0.0.1:8080/ (another port as the first argument) as a static
# host should: each file with its MIME type, compressed (the brotli or gzip copies the build wrote),
# revalidated by ETag (web/serve.mjs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
[ -f "$root/build/web/index.html" ] || { echo "ringroll web: no build/web/index.html; run scripts/web/build.sh" >&2; exit 1; }
exec node "$root/web/serve.mjs" "$root/build/web" "${1:-8080}"
