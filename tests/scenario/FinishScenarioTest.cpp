// The finish as a player sees it: the autopilot's won line carries the multiplier the kick earned,
// and the saved data then holds the profile's keys.

#include <gtest/gtest.h>

#include <regex>

#include "platform/data/PrefsStore.h"
#include "scenario/GameRun.h"

namespace {

/// The multiplier of the autopilot's won line for `level`, or -1 when it did not win.
double WonMultiplier(int level, const std::filesystem::path& dir) {
    {
        Prefs prefs;
        prefs.Open(dir);
        prefs.SetInt("CurrentLevelIndex", level);
        prefs.Save();
    }
    const GameRun run =
        RunGame("--no-render --autoplay --seed 5 --fixed-dt 0.0166667 --prefs-dir " + dir.string());
    std::smatch match;
    const std::regex won("level " + std::to_string(level) +
                         ": won coins=\\d+ parts=\\d+ keys=\\d+ multiplier=([0-9.]+)");
    if (run.exitCode != 0 || !std::regex_search(run.out, match, won)) {
        ADD_FAILURE() << run.out << run.err;
        return -1.0;
    }
    return std::stod(match[1]);
}

}  // namespace

TEST(FinishScenario, KickedRingEarnsATypicalMultiplierAndBonusLevelsPayOne) {
    const double kicked = WonMultiplier(3, FreshDir("finish-3"));
    EXPECT_GE(kicked, 1.3);
    EXPECT_LE(kicked, 3.0);
    EXPECT_EQ(WonMultiplier(5, FreshDir("finish-5")), 1.0);
}
