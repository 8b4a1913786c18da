// A level's finish pays the same at any frame rate: the autopilot plays every designed level, each
// from a fresh profile, at 1/30, 1/60 and 1/144 s a frame and at frame times jittered between
// 1/144 and 1/20 s, and each level must be won with the same multiplier and pay in all four.
// The 120 games take over a minute, so this runs under its own label:
//   ctest --test-dir build/relwithtests -L framerate

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/LevelController.h"
#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

struct Outcome {
    bool won = false;
    std::string result;  // "multiplier=2.3 paid=12"
    bool operator==(const Outcome&) const = default;
};

/// The outcome of `level` played alone from a fresh profile with the given frame option, as the
/// multipliers table plays it.
Outcome PlayLevel(int level, const std::string& frameOption) {
    const auto prefs = FreshDir("finish-frame-rate");
    const GameRun run = RunGame("--no-render --autoplay --level " + std::to_string(level) + " --seed 3 " +
                                frameOption + " --prefs-dir " + prefs.string());
    std::istringstream lines(run.out);
    const std::regex multiplier("multiplier=[0-9.]+");
    for (std::string line; std::getline(lines, line);) {
        const std::optional<LevelLine> played = ParseLevelLine(line);
        if (!played || played->level != level) continue;
        std::smatch match;
        const std::string found = std::regex_search(line, match, multiplier) ? match.str() : "";
        return {played->won, found + " paid=" + std::to_string(played->paid)};
    }
    return {false, "no result: " + run.out};
}

}  // namespace

TEST(FinishFrameRate, EveryLevelPaysTheSameAtEveryFrameTime) {
    const std::vector<std::string> options = {"--fixed-dt 0.0166667", "--fixed-dt 0.0333333",
                                              "--fixed-dt 0.00694444", "--frame-jitter 11"};
    for (int level = 1; level <= LevelController::DesignedLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Outcome reference = PlayLevel(level, options.front());
        EXPECT_TRUE(reference.won) << reference.result;
        for (size_t i = 1; i < options.size(); ++i) {
            const Outcome outcome = PlayLevel(level, options[i]);
            EXPECT_EQ(outcome, reference)
                << options[i] << ": " << outcome.result << " against " << reference.result;
        }
    }
}
