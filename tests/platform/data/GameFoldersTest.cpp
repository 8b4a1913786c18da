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
    /// The executable runs from its build folder.
    bool inBuildFolder;
    /// The folder found, relative to the game folder; empty for the build's own.
    std::string found;
};

TEST(GameFolders, WhereTheExecutableIsDecidesWhetherTheBuildsDataOrOnlyItsOwnIsRead) {
    const LayoutCase cases[] = {
        {"beside the executable", {"bin/assets/"}, false, "bin/assets"},
        {"installed layout", {"share/ringroll/assets/"}, false, "share/ringroll/assets"},
        {"beside wins over installed", {"bin/assets/", "share/ringroll/assets/"}, false, "bin/assets"},
        // A broken install names its own missing folder, never the build machine's.
        {"a file of that name is not the folder",
         {"bin/assets", "share/ringroll/assets"},
         false,
         "share/ringroll/assets"},
        {"another game's share folder", {"share/othergame/assets/"}, false, "share/ringroll/assets"},
        {"nothing there", {}, false, "share/ringroll/assets"},
        {"in the build folder", {}, true, ""},
        {"in the build folder, whatever lies beside it", {"bin/assets/", "share/ringroll/assets/"}, true, ""},
    };
    const fs::path sourceAssets = "/source/assets";
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path game = fs::temp_directory_path() / ("ringroll-folders-" + std::to_string(::getpid()));
        fs::remove_all(game);
        fs::create_directories(game / "bin");
        for (const std::string& made : c.made) {
            if (made.ends_with('/')) {
                fs::create_directories(game / made);
            } else {
                fs::create_directories((game / made).parent_path());
                std::ofstream(game / made) << "not a folder";
            }
        }
        const fs::path buildDir = c.inBuildFolder ? game / "bin" : game / "build";
        // SDL gives the executable's folder with a trailing separator.
        const fs::path found = GameFolders::Find(game / "bin" / "", "assets", buildDir, sourceAssets);
        EXPECT_EQ(found, c.found.empty() ? sourceAssets : game / c.found);
        fs::remove_all(game);
    }
}

TEST(GameFolders, WithoutAnExecutableFolderTheWorkingFoldersIsRead) {
    EXPECT_EQ(GameFolders::Find({}, "Resources", "/build", "/build/Resources"), fs::path("Resources"));
}

}  // namespace
