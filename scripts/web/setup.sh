#!/usr/bin/env bash
# Prepares everything the browser build links against, from Debian's packages only, into one cache
# folder (build/web-deps unless given): the sources of SDL2, SDL2_mixer, Ogg Vorbis, Bullet, fmt and
# spdlog (apt-get source, after adding a deb-src entry beside the configured apt source), those built
# for WebAssembly with emcmake, <coroutine> (from libc++ 14) and <source_location> for emscripten's
# libc++ 13, links to the header-only libraries the game uses, and the browser test's npm package.
# Each step is skipped when its result is already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="$(mkdir -p "${1:-$root/build/web-deps}" && cd "${1:-$root/build/web-deps}" && pwd)"
# The build jobs a library may use, as CMake itself reads them.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

fail() {
    echo "ringroll web: $*" >&2
    exit 1
}

command -v emcmake >/dev/null || fail "emscripten is not installed (scripts/setup.sh installs it from scripts/packages.txt)"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"
# Debian's emscripten runs its JavaScript tools under the machine's node, which must find Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# and its Python tools under the first python3 on PATH; Debian's own starts at once, where a version
# manager's shim (pyenv's) costs a third of a second a call, and a configure step calls emcc hundreds
# of times.
export EMSDK_PYTHON=/usr/bin/python3

# apt-get source needs a deb-src line for the same archive the binaries come from.
add_source_entry() {
    apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && return 0
    [ "$(id -u)" -eq 0 ] || fail "no deb-src entry for Debian's sources; run this script as root once to add it"
    local list=/etc/apt/sources.list.d/ringroll-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
    elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
        list=/etc/apt/sources.list.d/ringroll-deb-src.list
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$list"
    else
        fail "no apt source found to add a deb-src entry beside"
    fi
    echo "ringroll web: added $list"
    apt-get update -qq
}

# Unpacks Debian's source of a package into $cache/src/<package> once.
fetch_source() {
    local package="$1"
    [ -f "$cache/src/$package.stamp" ] && return 0
    add_source_entry
    rm -rf "$cache/src/$package" && mkdir -p "$cache/src/$package"
    (cd "$cache/src/$package" && apt-get source -qq "$package" >/dev/null)
    touch "$cache/src/$package.stamp"
}

# The unpacked source tree of a package.
source_dir() {
    find "$cache/src/$1" -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n' | head -n1
}

# Builds a fetched package with emcmake into $cache/prefix once; the rest are its CMake options.
# With $targets set only those libraries are built, and they and the headers are copied by hand
# (the package's install step would want everything).
build_library() {
    local package="$1"
    shift
    [ -f "$cache/prefix/$package.stamp" ] && return 0
    fetch_source "$package"
    local src out="$cache/build/$package" log="$cache/build/$package.log"
    src="$(source_dir "$package")"
    [ -n "$src" ] || fail "no CMakeLists.txt in the source of $package"
    echo "ringroll web: building $package for the web"
    rm -rf "$out"
    # The configure checks' test projects are told the compiler's versions, which emscripten's
    # toolchain file would otherwise ask emcc for twice in each of them.
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DCMAKE_PREFIX_PATH="$cache/prefix" \
        -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES="CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION" \
        "$@" >"$log" 2>&1 ||
        fail "configuring $package failed; see $log"
    if [ -n "${targets:-}" ]; then
        # shellcheck disable=SC2086
        cmake --build "$out" -j "$jobs" --target $targets >>"$log" 2>&1 || fail "building $package failed; see $log"
        mkdir -p "$cache/prefix/lib" "$cache/prefix/include/$package"
        for target in $targets; do
            find "$out" -name "lib$target.a" -exec cp {} "$cache/prefix/lib/" \;
        done
        (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$cache/prefix/include/$package/" \;)
    else
        cmake --build "$out" -j "$jobs" >>"$log" 2>&1 || fail "building $package failed; see $log"
        cmake --install "$out" >>"$log" 2>&1 || fail "installing $package failed; see $log"
    fi
    touch "$cache/prefix/$package.stamp"
}

mkdir -p "$cache/src" "$cache/build" "$cache/prefix"
packages=(libsdl2 libsdl2-mixer libogg libvorbis fmtlib spdlog bullet)
# The sources first, one after another (apt may have to add the deb-src entry once).
for package in "${packages[@]}"; do
    fetch_source "$package"
done

# No threads on the page: SDL's audio is fed from the browser's audio callback. Only what the game
# uses: no 2D renderer, USB devices, sensors or extra drivers (joysticks stay: haptics need them).
# Its few hundred configure checks compile without linking (each link runs emscripten's JavaScript
# back end); they find the same configuration, but for iconv, which only a link shows missing.
build_sdl() {
    build_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_RENDER=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_DISKAUDIO=OFF \
        -DSDL_OFFSCREEN=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=0
    build_library libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$cache/prefix/lib/cmake/SDL2"
}
# The game reads the music's length with vorbisfile.
# Its configure step measures types by running programs, which this emscripten's output cannot do
# under node 20 (it fetches the .wasm as a URL): the sizes are wasm32's.
build_vorbis() {
    local sizes=() type
    for type in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
        sizes+=("-DHAVE_${type%%:*}_SIZE=TRUE" "-D${type%%:*}_SIZE=${type##*:}")
    done
    build_library libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
    build_library libvorbis -DOgg_DIR="$cache/prefix/lib/cmake/Ogg" -DBUILD_TESTING=OFF
}
# Logging compiled once instead of in every file of the game, as the native build links it too.
build_logging() {
    build_library fmtlib -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
    build_library spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
        -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_INSTALL=ON -Dfmt_DIR="$cache/prefix/lib/cmake/fmt"
}
build_bullet() {
    targets="BulletDynamics BulletCollision LinearMath" build_library bullet -DBUILD_BULLET3=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON
}
# The four groups need nothing of each other and build side by side: SDL's configure step, most of
# the time, runs its checks one at a time.
pids=()
for group in build_sdl build_vorbis build_logging build_bullet; do
    "$group" &
    pids+=("$!")
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
[ "$failed" -eq 0 ] || fail "a library did not build (the line above says which)"

# Emscripten's libc++ 13 has no <coroutine>; libc++ 14's header works with its three-way compare of
# the two addresses written out, since libc++ 13 has no std::compare_three_way.
shim="$cache/shim"
if [ ! -f "$shim/coroutine" ]; then
    libcxx14=/usr/lib/llvm-14/include/c++/v1
    [ -f "$libcxx14/coroutine" ] || fail "libc++ 14's <coroutine> is missing (package libc++-14-dev)"
    rm -rf "$shim" && mkdir -p "$shim/__coroutine"
    cp "$libcxx14"/__coroutine/*.h "$shim/__coroutine/"
    sed -i 's/return compare_three_way()(__x.address(), __y.address());/return __x.address() <=> __y.address();/' \
        "$shim/__coroutine/coroutine_handle.h"
    grep -q '__x.address() <=> __y.address()' "$shim/__coroutine/coroutine_handle.h" ||
        fail "libc++ 14's coroutine_handle.h has changed; the shim needs a look"
    cp "$libcxx14/coroutine" "$shim/coroutine"
fi
# Nor <source_location> (libc++ has it from version 16): clang's builtins give the same at the call.
if [ ! -f "$shim/source_location" ]; then
    cat >"$shim/source_location" <<'HEADER'
#pragma once
// std::source_location for emscripten's libc++ 13, from clang's call-site builtins.
#include <cstdint>
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             uint_least32_t line = __builtin_LINE()) noexcept {
        source_location where;
        where.file_ = file;
        where.function_ = function;
        where.line_ = line;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr uint_least32_t line() const noexcept { return line_; }
    constexpr uint_least32_t column() const noexcept { return 0; }

private:
    const char* file_ = "";
    const char* function_ = "";
    uint_least32_t line_ = 0;
};
}  // namespace std
HEADER
fi

# The header-only libraries come from the same Debian packages as the native build's; only their
# folders are linked, so that no glibc header reaches emscripten's own.
include="$cache/include"
mkdir -p "$include"
for dir in glm nlohmann CLI stb tweeny; do
    [ -d "/usr/include/$dir" ] || fail "/usr/include/$dir is missing (scripts/packages.txt)"
    ln -sfn "/usr/include/$dir" "$include/$dir"
done
# The browser test drives Debian's chromium with playwright-core, pinned by web/package-lock.json.
if ! cmp -s "$root/web/package-lock.json" "$root/web/node_modules/.installed-lock.json"; then
    command -v npm >/dev/null || fail "npm is missing (node 20 or later with npm runs the browser test)"
    (cd "$root/web" && npm ci --no-audit --no-fund --silent) || fail "npm ci in web/ failed"
    cp "$root/web/package-lock.json" "$root/web/node_modules/.installed-lock.json"
fi
echo "ringroll web: libraries ready in $cache"
