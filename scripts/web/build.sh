#!/usr/bin/env bash
# Builds the game for the browser into build/web (index.html, index.js, index.wasm, index.data, the
# manifest, its icons and the service worker sw.js):
# the Debian packages, the web libraries (scripts/web/setup.sh), the generated resources from the
# native relwithtests build (its sound, scenery and picture generators are native programs), then
# the page with the web preset (icons from the native icon tool). Serve it with scripts/web/serve.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
fail() {
    echo "ringroll web: $*" >&2
    exit 1
}
"$root/scripts/setup.sh" || fail "the Debian packages are missing (scripts/setup.sh says which)"
"$root/scripts/web/setup.sh"
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
native=build/relwithtests
if [ ! -f "$native/build.ninja" ]; then
    cmake --preset relwithtests >/dev/null || fail "configuring the native build failed"
fi
cmake --build --preset relwithtests --target ringroll gen_icon ||
    fail "the native build (resources, icons, reference game) failed"
cmake --preset web >/dev/null || fail "configuring the web build failed (cmake --preset web says why)"
cmake --build --preset web || fail "the web build failed"
echo "ringroll web: $root/build/web/index.html is ready; scripts/web/serve.sh serves it"
