// The mixed autopilot: before each level it chooses from the seed whether to steer or idle and
// whether to claim or decline, and after the level's line it names its choice. What the level did
// follows that choice: a failed level it claimed on is skipped by the video, one it declined is
// played again.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

TEST(MixScenario, EveryLevelDoesWhatItsMixLineChose) {
    const auto dir = FreshDir("mix");
    // Seed 13 steers, idles, claims and declines in its first five levels, fails one level twice
    // (declined, then claimed) and passes through the chest screen.
    const GameRun run = RunGame(
        "--no-render --autoplay mix --levels 5 --seed 13 --fixed-dt 0.0166667 "
        "--prefs-dir " +
        dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::istringstream lines(run.out);
    std::string levelText;
    std::string mixText;
    int levels = 0;
    int nextLevel = 1;
    std::string seen;
    while (std::getline(lines, levelText) && std::getline(lines, mixText)) {
        SCOPED_TRACE(levelText + " / " + mixText);
        const auto level = ParseLevelLine(levelText);
        ASSERT_TRUE(level);
        ++levels;
        EXPECT_EQ(level->level, nextLevel);
        const std::string prefix = "mix: level " + std::to_string(level->level) + " ";
        ASSERT_EQ(mixText.rfind(prefix, 0), 0u);
        const std::string choice = mixText.substr(prefix.size());
        const bool claimed = choice.find("claim") != std::string::npos;
        if (!level->won) {
            EXPECT_EQ(level->skipped, claimed);
        }
        // Only a win leads to the chest screen.
        if (choice.find("chest") != std::string::npos) {
            EXPECT_TRUE(level->won);
        }
        nextLevel = level->level + (level->won || level->skipped ? 1 : 0);
        seen += " " + choice;
    }
    EXPECT_EQ(levels, 5) << run.out;
    for (const char* choice : {"steer", "idle", "claim", "decline", "chest"})
        EXPECT_NE(seen.find(choice), std::string::npos) << choice << " in" << seen;
}

}  // namespace
