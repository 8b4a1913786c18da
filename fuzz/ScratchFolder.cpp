/*
 * Builds the folders on disk that the fuzz entries read from, under one temporary root named after
 * the process id, so that processes running side by side do not share files. The root is deleted
 * by a static's destructor at normal exit, which an abort does not run.
 */
#include "ScratchFolder.h"

#include <unistd.h>

#include <string>

#include "platform/data/GameFolders.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

/// Removed when the process ends.
struct ScratchRoot {
    fs::path path = fs::temp_directory_path() / ("ringroll-fuzz-" + std::to_string(::getpid()));
    ~ScratchRoot() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the process.
        fs::remove_all(path, ignored);
    }
};

const fs::path& Scratch() {
    static const ScratchRoot scratch;
    return scratch.path;
}

/// Links every entry of `from` into the new folder `to`.
void LinkEntries(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        fs::create_symlink(entry.path(), to / entry.path().filename());
}

}  // namespace

fs::path FreshFolder(const char* name) {
    const fs::path folder = Scratch() / name;
    // Links left by an earlier call are removed themselves, not the files they point to.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

const fs::path& AssetsWithShippedTemplates() {
    static const fs::path assets = [] {
        const fs::path root = FreshFolder("assets");
        const fs::path& shipped = GameFolders::Assets();
        for (const char* linked : {"scene", "materials", "Resources"})
            fs::create_directory_symlink(shipped / linked, root / linked);
        // A real folder of links, so that a template added under a new name lands in scratch and
        // not among the shipped ones.
        LinkEntries(shipped / "templates", root / "templates");
        fs::create_directories(root / "levels");
        return root;
    }();
    return assets;
}

}  // namespace fuzz
