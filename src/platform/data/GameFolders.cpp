/*
 * Turns the executable's folder, as SDL reports it, into the two data folders. Assets and
 * Resources each run Find once, on their first call, and keep that answer for the rest of the
 * process.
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

// The folder with its links resolved and without a trailing separator (SDL gives one).
fs::path Resolved(const fs::path& dir) {
    // An SDL path such as "/opt/game/" has no filename part, so its parent "/opt/game" is taken;
    // otherwise it would not equal a build folder spelled without the slash.
    std::error_code ignored;
    fs::path resolved = fs::weakly_canonical(dir, ignored).lexically_normal();
    return resolved.has_filename() ? resolved : resolved.parent_path();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    return !a.empty() && !b.empty() && Resolved(a) == Resolved(b);
}

}  // namespace

fs::path GameFolders::Find(const fs::path& executableDir, std::string_view name, const fs::path& buildDir,
                           const fs::path& buildPath) {
    if (executableDir.empty()) return fs::path(name);
    // Tested before the folder beside the executable, which therefore never overrides the build's
    // own path.
    if (SameFolder(executableDir, buildDir)) return buildPath;
    const fs::path beside = (executableDir / name).lexically_normal();
    std::error_code ignored;
    if (fs::is_directory(beside, ignored)) return beside;
    // For "/usr/bin/" and "assets" this gives "/usr/share/ringroll/assets".
    return (executableDir / ".." / "share" / "ringroll" / name).lexically_normal();
}

const fs::path& GameFolders::Assets() {
    static const fs::path assets = Find(ExecutableDir(), "assets", RINGROLL_BUILD_DIR, RINGROLL_ASSETS_DIR);
    return assets;
}

const fs::path& GameFolders::Resources() {
    static const fs::path resources =
        Find(ExecutableDir(), "Resources", RINGROLL_BUILD_DIR, RINGROLL_BUILD_RESOURCES_DIR);
    return resources;
}
