// Every shipped level loads from the real scene; the autopilot, playing through pointer events only,
// wins it; and a player who taps to start and never steers fails exactly the levels that have a
// stretch the upright ring does not fit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "gameplay/Autopilot.h"
#include "gameplay/LevelBuilder.h"
#include "gameplay/LevelController.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "ring/CircleManager.h"

namespace {

struct LevelRun {
    bool won = false;
    bool failed = false;
    /// The level has a stretch that a roll of 0 does not fit: a quarter pipe, or rails turned further
    /// than their 20 degrees of slack.
    bool needsLean = false;
};

bool NeedsLean(const LevelBuilder& layout) {
    using Section = LevelBuilder::Section;
    return std::any_of(
        layout.placements.begin(), layout.placements.end(), [](const LevelBuilder::Placement& p) {
            if (p.kind != LevelBuilder::Kind::Section) return false;
            return p.road == Section::RightQuarter || p.road == Section::LeftQuarter ||
                   (p.road == Section::Stick && std::abs(p.angle) > CircleManager::StickTolerance);
        });
}

// Plays `level` of the shipped scene with the autopilot, frame by frame as the game does.
LevelRun PlayLevel(int level, const std::filesystem::path& prefs, bool idle) {
    std::filesystem::remove_all(prefs);
    RuntimeOptions options;
    options.prefsDir = prefs;
    options.seed = 1;
    Runtime runtime;
    runtime.Open(options);
    PrefsStore::SetInt("CurrentLevelIndex", level);
    runtime.LoadScene("game");
    Autopilot* pilot = runtime.scene().CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    pilot->idle = idle;
    for (int frame = 0; frame < 120 * 30 && !Application::quitRequested; ++frame)
        runtime.Frame(1.0f / 30.0f);
    EXPECT_TRUE(DesignerCheck::failures().empty());
    LevelRun run;
    // The pilot has gone on through the result screen, which builds the next layout.
    if (!pilot->played.empty()) {
        run.won = pilot->played.back().outcome == Autopilot::Outcome::Won;
        run.failed = pilot->played.back().outcome == Autopilot::Outcome::Failed;
    }
    const LevelController* levels = LevelController::Instance;
    const auto* layout = levels->levelDatas.at(level - 1).LevelPrefab->root().GetComponent<LevelBuilder>();
    run.needsLean = layout && NeedsLean(*layout);
    return run;
}

}  // namespace

TEST(ShippedLevelPlay, AutopilotWinsEveryDesignedLevel) {
    // Of this process alone: other checkouts may run the suite on the same machine.
    const auto prefs =
        std::filesystem::temp_directory_path() / ("ringroll-shipped-levels-" + std::to_string(::getpid()));
    for (int level = 1; level <= LevelController::DesignedLevels; ++level) {
        SCOPED_TRACE(level);
        const LevelRun run = PlayLevel(level, prefs, false);
        EXPECT_TRUE(run.won) << "level " << level << (run.failed ? " failed" : " did not finish");
    }
    std::filesystem::remove_all(prefs);
}

TEST(ShippedLevelPlay, ANeverSteeringPlayerFailsEveryLevelThatNeedsALean) {
    const auto prefs =
        std::filesystem::temp_directory_path() / ("ringroll-idle-levels-" + std::to_string(getpid()));
    int leaning = 0;
    for (int level = 1; level <= LevelController::DesignedLevels; ++level) {
        SCOPED_TRACE(level);
        const LevelRun run = PlayLevel(level, prefs, true);
        leaning += run.needsLean ? 1 : 0;
        // Half ways take a roll of 0, and an empty centre only asks for a long enough ring.
        EXPECT_EQ(run.failed, run.needsLean) << "level " << level;
        EXPECT_EQ(run.won, !run.needsLean) << "level " << level;
    }
    EXPECT_GE(leaning, LevelController::DesignedLevels / 2) << "most levels ask for a lean";
    std::filesystem::remove_all(prefs);
}
