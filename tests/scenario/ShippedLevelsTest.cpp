// Every shipped level loads from the real scene and the autopilot wins it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "EngineFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIEventSystem.h"

namespace {

struct LevelRun {
    bool won = false;
    bool failed = false;
};

// Plays `level` of the shipped scene with the autopilot, frame by frame as the game does.
LevelRun PlayLevel(int level, const std::filesystem::path& prefs) {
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
    scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    for (int frame = 0; frame < 120 * 30 && !Application::quitRequested; ++frame)
        loop.Frame(1.0f / 30.0f);
    EXPECT_TRUE(DesignerCheck::failures().empty());
    LevelRun run;
    run.won = GameManager::Instance->IsLevelSuccess;
    run.failed = GameManager::Instance->IsGameOver;
    return run;
}

}  // namespace

TEST(ShippedLevelPlay, AutopilotWinsEveryDesignedLevel) {
    // Of this process alone: other checkouts may run the suite on the same machine.
    const auto prefs =
        std::filesystem::temp_directory_path() / ("ringroll-shipped-levels-" + std::to_string(::getpid()));
    for (int level = 1; level <= LevelController::DesignedLevels; ++level) {
        SCOPED_TRACE(level);
        const LevelRun run = PlayLevel(level, prefs);
        EXPECT_TRUE(run.won) << "level " << level << (run.failed ? " failed" : " did not finish");
    }
    PrefsStore::FlushNow();
    std::filesystem::remove_all(prefs);
}
