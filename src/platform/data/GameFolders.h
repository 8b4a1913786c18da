#pragma once
// Where the game's read-only data lives: the designer data (assets/) and what the build generates
// (Resources/: the sounds, the scenery). Which folders a game reads is decided by where its executable
// is, never by which folders happen to exist:
//   an executable in the build folder it was built in: the source tree's assets and the build's
//     Resources, whose paths are compiled in;
//   any other (an installed or moved game): only its own data, beside the executable
//     (<executable's folder>/assets) or, failing that, in the installed layout
//     (<executable's folder>/../share/ringroll/assets, bin/ beside share/). When neither is there the
//     installed layout's path stands, so a broken install says what it lacks instead of quietly
//     reading the build machine's files.

#include <filesystem>
#include <string_view>

class GameFolders {
public:
    /// The designer-data folder (--assets replaces it for templates and materials).
    static const std::filesystem::path& Assets();
    /// The folder the build generates clips and templates into.
    static const std::filesystem::path& Resources();

    /// The folder named `name` for an executable in `executableDir`, as listed above: `buildPath`
    /// exactly when `executableDir` is the build folder `buildDir`. An executable whose folder is
    /// unknown reads `name` in the working folder.
    static std::filesystem::path Find(const std::filesystem::path& executableDir, std::string_view name,
                                      const std::filesystem::path& buildDir,
                                      const std::filesystem::path& buildPath);
};
