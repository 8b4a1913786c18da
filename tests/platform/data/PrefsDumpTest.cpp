/*
 * Saves preferences into a temp folder, dumps that folder as JSON and checks the listed values,
 * their types, the file they came from and the problems found. The folder's contents are compared
 * before and after, because a dump must read without changing anything, even when the main file is
 * damaged.
 */
#include "platform/data/PrefsDump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// Returns a path that does not exist yet. The process id and the test's own suffix keep runs and
// tests apart.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ringroll-dump-" + std::to_string(::getpid()) + name);
    fs::remove_all(dir);
    return dir;
}

// Every file of the folder with its bytes, to show that a dump changed nothing.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    // Keyed by file name, so the order in which the folder is listed does not affect the
    // comparison.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

}  // namespace

TEST(PrefsDump, ListsEveryValueWithItsTypeAndTheFileRead) {
    const fs::path dir = FreshDir("good");
    Prefs prefs;
    prefs.Open(dir);
    prefs.SetInt("MONEY", 1250);
    // 2 to the 40th is 1099511627776, too large for a 32-bit int, so it must be listed as int64.
    prefs.SetInt64("Big", 1LL << 40);
    prefs.SetString("SoundIndex", "1");
    ASSERT_TRUE(prefs.Save());
    const auto before = Contents(dir);

    const nlohmann::json dump = nlohmann::json::parse(DumpPrefs(dir));
    EXPECT_EQ(dump["file"], (dir / "prefs.json").string());
    EXPECT_TRUE(dump["problems"].empty());
    EXPECT_EQ(dump["values"], nlohmann::json::parse(R"([{"key":"Big","type":"int64","value":1099511627776},
        {"key":"MONEY","type":"int","value":1250},{"key":"SoundIndex","type":"text","value":"1"}])"));
    EXPECT_EQ(Contents(dir), before);
    fs::remove_all(dir);
}

TEST(PrefsDump, DamagedStoreShowsWhatWasRecoveredFromWhichFileAndMovesNothing) {
    const fs::path dir = FreshDir("damaged");
    Prefs prefs;
    prefs.Open(dir);
    prefs.SetInt("MONEY", 10);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("MONEY", 20);
    ASSERT_TRUE(prefs.Save());  // the first save is now the backup
    // Cuts the main file off in the middle of a key, which leaves the backup with 10 as the one
    // readable copy.
    std::ofstream(dir / "prefs.json", std::ios::trunc) << "{\"format\":1,\"chec";
    const auto before = Contents(dir);

    const nlohmann::json dump = nlohmann::json::parse(DumpPrefs(dir));
    EXPECT_EQ(dump["file"], (dir / "prefs.json.bak").string());
    ASSERT_EQ(dump["problems"].size(), 1u);
    EXPECT_NE(dump["problems"][0].get<std::string>().find("prefs.json: "), std::string::npos);
    EXPECT_EQ(dump["values"][0]["value"], 10);
    EXPECT_EQ(Contents(dir), before);

    // With the folder gone, the dump reports no file and no values, and must not create the folder
    // either.
    fs::remove_all(dir);
    const nlohmann::json none = nlohmann::json::parse(DumpPrefs(dir));
    EXPECT_TRUE(none["file"].is_null());
    EXPECT_TRUE(none["values"].empty());
    EXPECT_FALSE(fs::exists(dir)) << "a dump never makes the folder";
}
