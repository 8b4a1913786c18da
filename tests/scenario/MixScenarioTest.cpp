// The mixed autopilot: before each level it chooses from the seed whether to steer or idle and
// whether to claim or decline, and after the level's line it names its choice. What the level did
// follows that choice: a failed level it claimed on is skipped by the video, one it declined is
// played again.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "platform/data/PrefsStore.h"
#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

TEST(MixScenario, EveryLevelDoesWhatItsMixLineChose) {
    const auto dir = FreshDir("mix");
    {
        // Two keys held: the first win declined leads through the chest screen.
        Prefs start;
        start.Open(dir);
        start.SetInt("Key", 2);
        start.Save();
    }
    // Seed 22 steers, idles, claims, declines and shops in its first five levels, and fails one level
    // twice, declined and then claimed.
    const GameRun run = RunGame(
        "--no-render --autoplay mix --levels 5 --seed 22 --fixed-dt 0.0166667 "
        "--prefs-dir " +
        dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Each level's line, then the chest's and the store's lines of a shopping level, then its mix line.
    std::istringstream lines(run.out);
    std::optional<LevelLine> level;
    int levels = 0;
    int nextLevel = 1;
    std::string seen;
    for (std::string text; std::getline(lines, text);) {
        SCOPED_TRACE(text);
        if (text.rfind("chest: ", 0) == 0 || text.rfind("store: ", 0) == 0) continue;
        if (!level) {
            level = ParseLevelLine(text);
            ASSERT_TRUE(level);
            ++levels;
            EXPECT_EQ(level->level, nextLevel);
            continue;
        }
        const std::string prefix = "mix: level " + std::to_string(level->level) + " ";
        ASSERT_EQ(text.rfind(prefix, 0), 0u);
        const std::string choice = text.substr(prefix.size());
        const bool claimed = choice.find("claim") != std::string::npos;
        if (!level->won) {
            EXPECT_EQ(level->skipped, claimed);
        }
        // Only a win leads to the chest screen.
        if (choice.find("chest") != std::string::npos) {
            EXPECT_TRUE(level->won);
        }
        nextLevel = level->Next();
        seen += " " + choice;
        level.reset();
    }
    EXPECT_EQ(levels, 5) << run.out;
    for (const char* choice : {"steer", "idle", "claim", "decline", "shop", "chest"})
        EXPECT_NE(seen.find(choice), std::string::npos) << choice << " in" << seen;
}

}  // namespace
