/*
 * Resolves the two read-only data folders once per process: SDL names the executable's folder,
 * Find probes the two layouts from there, and a compiled-in path is the last resort.
 */
#include "platform/data/GameFolders.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace fs = std::filesystem;

namespace {

fs::path ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace

fs::path GameFolders::Find(const fs::path& executableDir, std::string_view name, const fs::path& fallback) {
    // Without this, an empty folder joined with "assets" would be a relative path and be looked up
    // in the working directory.
    if (executableDir.empty()) return fallback;
    for (const fs::path& place : {executableDir, executableDir / ".." / "share" / "ringroll"}) {
        const fs::path candidate = (place / name).lexically_normal();
        std::error_code ignored;
        if (fs::is_directory(candidate, ignored)) return candidate;
    }
    return fallback;
}

const fs::path& GameFolders::Assets() {
    static const fs::path assets = Find(ExecutableDir(), "assets", RINGROLL_ASSETS_DIR);
    return assets;
}

const fs::path& GameFolders::Resources() {
    static const fs::path resources = Find(ExecutableDir(), "Resources", RINGROLL_BUILD_RESOURCES_DIR);
    return resources;
}
