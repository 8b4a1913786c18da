/*
 * Builds small folder layouts under the temp directory and checks which assets folder the search
 * picks for an executable in bin/. The folder beside the executable wins, then the installed share
 * folder, then the fallback path.
 */
#include "platform/data/GameFolders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
    const char* what;
    /// Folders (ending in '/') and files made under the game folder, which holds bin/.
    std::vector<std::string> made;
    /// The folder found, relative to the game folder; empty for the fallback.
    std::string found;
};

TEST(GameFolders, FindsTheFolderBesideTheExecutableThenTheInstalledOneThenTheFallback) {
    const LayoutCase cases[] = {
        {"beside the executable", {"bin/assets/"}, "bin/assets"},
        {"installed layout", {"share/ringroll/assets/"}, "share/ringroll/assets"},
        {"beside wins over installed", {"bin/assets/", "share/ringroll/assets/"}, "bin/assets"},
        {"a file of that name is not the folder", {"bin/assets", "share/ringroll/assets"}, ""},
        {"another game's share folder", {"share/othergame/assets/"}, ""},
        {"nothing there", {}, ""},
    };
    // The test does not create this folder: the fallback is handed back as given.
    const fs::path fallback = "/fallback/assets";
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps two test runs at the same time out of each other's folders.
        const fs::path game = fs::temp_directory_path() / ("ringroll-folders-" + std::to_string(::getpid()));
        fs::remove_all(game);
        fs::create_directories(game / "bin");
        for (const std::string& made : c.made) {
            if (made.ends_with('/')) {
                fs::create_directories(game / made);
            } else {
                // An output stream creates the file but not its parent folders, so those have to
                // exist first.
                fs::create_directories((game / made).parent_path());
                std::ofstream(game / made) << "not a folder";
            }
        }
        // SDL gives the executable's folder with a trailing separator.
        const fs::path found = GameFolders::Find(game / "bin" / "", "assets", fallback);
        EXPECT_EQ(found, c.found.empty() ? fallback : game / c.found);
        fs::remove_all(game);
    }
}

// An empty executable path leaves nothing to search beside, so the fallback comes back unchanged.
TEST(GameFolders, WithoutAnExecutableFolderTheFallbackIsUsed) {
    EXPECT_EQ(GameFolders::Find({}, "Resources", "/build/Resources"), fs::path("/build/Resources"));
}

}  // namespace
