// Damaged, unreadable and special saved-data files, through the real binary: play goes on (exit 0)
// with one line on stderr saying what was found, and no progress is lost: the damaged file is kept
// aside, the good backup is used and stays the backup.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "platform/data/FolderLock.h"
#include "platform/data/PrefsFileText.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/SystemInfo.h"
#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelKey = "CurrentLevelIndex";

// The backup holds level 6, the main file level 7: a run that loses either copy shows.
void SavePair(const fs::path& dir) {
    Prefs prefs;
    prefs.Open(dir);
    prefs.SetInt(kLevelKey, 6);
    prefs.Save();
    prefs.SetInt(kLevelKey, 7);
    prefs.Save();
}

// A main file with a right checksum around ints that hold `odd` besides the level.
void WriteOddMain(const fs::path& dir, const std::string& ints, const std::string& strings = "") {
    std::ofstream(dir / Prefs::kFileName)
        << FileWith(R"({"ints":{"CurrentLevelIndex":7,)" + ints + R"(},"strings":{)" + strings + "}}");
}

// The log line without its time stamp, with the time in kept-aside names shown as N.
std::string Normalised(const std::string& err) {
    std::string line = err;
    if (line.rfind('[', 0) == 0) line = line.substr(line.find("] ") + 2);
    return std::regex_replace(line, std::regex("damaged-[0-9]+(-[0-9]+)?"), "damaged-N");
}

// Read as either integer kind: this process does not know the game's keys.
int LevelIn(const fs::path& dir) {
    Prefs prefs;
    prefs.Open(dir);
    return static_cast<int>(prefs.GetInt64(kLevelKey));
}

int CoinsIn(const fs::path& dir) {
    Prefs prefs;
    prefs.Open(dir);
    return prefs.GetInt("MONEY");
}

void WriteMain(const fs::path& dir, const std::string& data) {
    std::ofstream(dir / Prefs::kFileName) << FileWith(data);
}

int KeptAside(const fs::path& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        count += entry.path().filename().string().find(".damaged-") != std::string::npos;
    return count;
}

}  // namespace

TEST(SaveFileScenario, BadSavedDataIsReportedInOneLineAndNoProgressIsLost) {
    struct Case {
        const char* name;
        // Changes the saved pair in the folder.
        std::function<void(const fs::path& dir)> damage;
        // The line on stderr, after the time stamp; DIR stands for the folder.
        std::string line;
        // The level the folder holds after the run, and the one its backup holds.
        int level;
        int backupLevel;
        int keptAside;
        // Another game holds the folder during the run.
        bool inUse = false;
        // The coins the main file holds after the run, when checked.
        int coins = -1;
    };
    const std::string restored = "), restored the backup; damaged files kept as prefs.json.damaged-N";
    const Case cases[] = {
        // The run saves, so the backup becomes the main file it read.
        {"good pair", [](const fs::path&) {}, "", 7, 7, 0},
        {"level past int",
         [](const fs::path& dir) { WriteOddMain(dir, R"("CurrentLevelIndex":2147483648)"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/ints/CurrentLevelIndex: 2147483648 is "
         "not a "
         "value of ints" +
             restored,
         6, 6, 1},
        {"text among the ints", [](const fs::path& dir) { WriteOddMain(dir, R"("Vibrate":"12")"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/ints/Vibrate: \"12\" is not a value of "
         "ints" +
             restored,
         6, 6, 1},
        {"fraction among the ints", [](const fs::path& dir) { WriteOddMain(dir, R"("Vibrate":12.0)"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/ints/Vibrate: 12.0 is not a value of "
         "ints" +
             restored,
         6, 6, 1},
        {"key in two sections",
         [](const fs::path& dir) { WriteOddMain(dir, R"("Vibrate":1)", R"("CurrentLevelIndex":"7")"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/strings/CurrentLevelIndex: the key is "
         "also in "
         "another section" +
             restored,
         6, 6, 1},
        {"level among the texts",
         [](const fs::path& dir) { WriteMain(dir, R"({"strings":{"CurrentLevelIndex":"12"}})"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/strings/CurrentLevelIndex: the key "
         "belongs among ints" +
             restored,
         6, 6, 1},
        {"level among the int64s past int",
         [](const fs::path& dir) { WriteMain(dir, R"({"int64s":{"CurrentLevelIndex":4294967308}})"); },
         "[warning] saved data in DIR was damaged (prefs.json: /data/int64s/CurrentLevelIndex: the key "
         "belongs among ints" +
             restored,
         6, 6, 1},
        {"coins among the texts",
         [](const fs::path& dir) {
             WriteMain(dir, R"({"ints":{"CurrentLevelIndex":7},"strings":{"MONEY":"5000"}})");
         },
         "[warning] saved data in DIR was damaged (prefs.json: /data/strings/MONEY: the key belongs among "
         "ints" +
             restored,
         6, 6, 1},
        // An int64 that fits is the same number: taken as it is and saved among the ints.
        {"level among the int64s",
         [](const fs::path& dir) { WriteMain(dir, R"({"int64s":{"CurrentLevelIndex":12}})"); }, "", 12, 12,
         0},
        {"coins among the int64s",
         [](const fs::path& dir) {
             WriteMain(
                 dir,
                 R"({"ints":{"CurrentLevelIndex":7},"int64s":{"MONEY":5000},"strings":{"FIRSTRUNAPP":"active"}})");
         },
         "", 7, 7, 0, false, 5000},
        {"FIFO as the main file",
         [](const fs::path& dir) {
             fs::remove(dir / "prefs.json");
             ::mkfifo((dir / "prefs.json").c_str(), 0644);
         },
         "[warning] saved data in DIR was damaged (prefs.json: DIR/prefs.json is not a regular file" +
             restored,
         6, 6, 1},
        {"FIFO as the backup",
         [](const fs::path& dir) {
             fs::remove(dir / "prefs.json.bak");
             ::mkfifo((dir / "prefs.json.bak").c_str(), 0644);
         },
         "[warning] saved data in DIR was damaged (prefs.json.bak: DIR/prefs.json.bak is not a regular "
         "file), the "
         "main file is whole; damaged files kept as prefs.json.bak.damaged-N",
         7, 7, 1},
        {"damaged backup",
         [](const fs::path& dir) { std::ofstream(dir / "prefs.json.bak") << "{\"format\":1,"; },
         "[warning] saved data in DIR was damaged (prefs.json.bak: not valid JSON), the main file is whole; "
         "damaged "
         "files kept as prefs.json.bak.damaged-N",
         7, 7, 1},
        // A player's link (say, into a synced folder) stays a link, and its target gets the saves.
        {"linked main file",
         [](const fs::path& dir) {
             const fs::path target = dir / "synced" / "prefs.json";
             fs::create_directories(target.parent_path());
             fs::rename(dir / "prefs.json", target);
             fs::create_symlink(target, dir / "prefs.json");
         },
         "", 7, 7, 0},
        {"folder in use", [](const fs::path&) {},
         "[error] cannot save player data, keeping it in memory: DIR is in use by another game; this one "
         "plays "
         "without saving",
         7, 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        const fs::path dir = FreshDir("save-" + name);
        SavePair(dir);
        c.damage(dir);
        const bool linked = fs::is_symlink(dir / "prefs.json");
        FolderLock otherGame;
        if (c.inUse) {
            ASSERT_EQ(otherGame.Acquire(dir / Prefs::kLockFileName), FolderLock::Result::Taken);
        }

        const GameRun run = RunGame("--no-render --seconds 0.5 --fixed-dt 0.02 --prefs-dir " + dir.string());
        otherGame.Release();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Normalised(run.err),
                  c.line.empty() ? "" : std::regex_replace(c.line, std::regex("DIR"), dir.string()) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(LevelIn(dir), c.level);
        EXPECT_EQ(KeptAside(dir), c.keptAside);
        EXPECT_EQ(fs::is_symlink(dir / "prefs.json"), linked);
        // A game that does not hold the folder leaves no device id there either.
        EXPECT_EQ(fs::exists(dir / SystemInfo::kDeviceIdFile), !c.inUse);
        if (c.coins >= 0) {
            EXPECT_EQ(CoinsIn(dir), c.coins);
        }
        fs::remove(dir / "prefs.json");
        EXPECT_EQ(LevelIn(dir), c.backupLevel);
    }
}

TEST(SaveFileScenario, AFifoInTheDataFolderHoldsNothingUpAndTheQuitSignalEndsAnyRun) {
    struct Case {
        const char* name;
        const char* fifo;
        // Seconds the run is asked to play, and after how many a quit signal comes.
        const char* seconds;
        int signalAfter;
    };
    const Case cases[] = {
        {"analytics log", "analytics.jsonl", "1", 20},
        {"folder lock", "prefs.lock", "1", 20},
        {"quit signal during play", nullptr, "600", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshDir("special-file");
        SavePair(dir);
        if (c.fifo) {
            fs::remove(dir / c.fifo);
            ASSERT_EQ(::mkfifo((dir / c.fifo).c_str(), 0644), 0);
        }
        // A game that ignored the signal would be killed 10 s later: status 137 instead of its own.
        const std::string command = "timeout --preserve-status -k 10 -s TERM " +
                                    std::to_string(c.signalAfter) + " " + RINGROLL_BINARY +
                                    " --no-render --seconds " + c.seconds + " --prefs-dir " + dir.string() +
                                    " >/dev/null 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "err.txt");
        EXPECT_EQ(LevelIn(dir), 7);
        if (c.fifo) {
            EXPECT_TRUE(fs::is_fifo(dir / c.fifo)) << "a file the game did not make is left alone";
        }
    }
}
