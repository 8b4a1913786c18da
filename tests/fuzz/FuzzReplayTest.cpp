// Inputs the fuzz programs once failed on, kept under tests/fuzz/<target>/, replayed through the same
// entries in every build of the suite: a fault that comes back crashes, trips a sanitizer or breaks an
// entry's invariant here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzEntries.h"

namespace fs = std::filesystem;

TEST(FuzzReplay, EveryKeptInputPassesThroughItsEntry) {
    const fs::path kept = fs::path(RINGROLL_SOURCE_DIR) / "tests" / "fuzz";
    for (const fs::directory_entry& target : fs::directory_iterator(kept)) {
        if (!target.is_directory()) continue;
        const fuzz::Entry entry = fuzz::EntryNamed(target.path().filename().string());
        ASSERT_NE(entry, nullptr) << target.path() << " is named after no fuzz target";
        for (const fs::directory_entry& input : fs::directory_iterator(target.path())) {
            SCOPED_TRACE(input.path().string());
            std::ifstream in(input.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            entry(bytes);
        }
    }
}
