#pragma once
// Where the game's read-only data lives: the designer data (assets/) and what the build generates
// (Resources/: the sounds, the scenery). Both are looked for beside the executable, so that a game
// folder runs wherever it is moved:
//   <executable's folder>/assets, /Resources                    the build tree's Resources
//   <executable's folder>/../share/ringroll/assets, /Resources   an installed game (bin/ beside share/)
// A development build that finds no assets folder there reads the source tree's, and the build's own
// Resources, whose paths are compiled in.

#include <filesystem>
#include <string_view>

class GameFolders {
public:
    /// The designer-data folder (--assets replaces it for templates and materials).
    static const std::filesystem::path& Assets();
    /// The folder the build generates clips and templates into.
    static const std::filesystem::path& Resources();

    /// The first folder named `name` beside `executableDir` in the places listed above, else `fallback`.
    static std::filesystem::path Find(const std::filesystem::path& executableDir, std::string_view name,
                                      const std::filesystem::path& fallback);
};
