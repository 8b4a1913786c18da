// Every shipped level loads from the real scene; the autopilot, playing through pointer events only,
// wins it; and a player who taps to start and never steers fails exactly the levels that have a
// stretch the upright ring does not fit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/LevelBuilder.h"
#include "gameplay/LevelController.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIEventSystem.h"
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
    PrefsStore::FlushNow();
    std::filesystem::remove_all(prefs);
    PrefsStore::Open(prefs);
    PrefsStore::SetInt("CurrentLevelIndex", level);
    FreshEngine engine;
    Random::InitState(1);
    Renderer::InstallAssetLoaders();
    Scene scene;
    PhysicsWorld physics;
    FrameLoop loop(scene);
    loop.physicsStep = [&physics](float dt) { physics.Step(dt); };
    // The autopilot starts the run by tapping the main menu, as the game wires it.
    loop.routeInput = [] { UIEventSystem::Route(); };
    loop.endOfFrame = [] { Resources::Tick(); };
    LoadScene("game", scene);
    Autopilot* pilot = scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    pilot->idle = idle;
    for (int frame = 0; frame < 120 * 30 && !Application::quitRequested; ++frame)
        loop.Frame(1.0f / 30.0f);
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
    PrefsStore::FlushNow();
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
    PrefsStore::FlushNow();
    std::filesystem::remove_all(prefs);
}
