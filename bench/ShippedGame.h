#pragma once
// The shipped scene as the whole-game benchmarks run it: clean engine state, an empty data folder,
// the game scene loaded on a chosen level, and the designed levels ranked by how busy they are.
// Include it from one file of a benchmark program.

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "gameplay/Coin.h"
#include "gameplay/LevelController.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIEventSystem.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "ring/RoadType.h"

namespace {

inline constexpr float FrameSeconds = 1.0f / 60.0f;

/// Clean engine state and an empty data folder for one measured run.
void PrepareEngine() {
    const auto prefs = std::filesystem::temp_directory_path() / "ringroll-bench-prefs";
    // The last run's unsaved progress goes to its folder before that folder is cleared.
    PrefsStore::FlushNow();
    std::filesystem::remove_all(prefs);
    PrefsStore::Open(prefs);
    Renderer::InstallAssetLoaders();
    EngineContext::Get().Reset();
    Random::InitState(1);
}

/// The shipped scene, loaded and past its first frames, on level `level`.
struct Game {
    explicit Game(int level) {
        PrepareEngine();
        PrefsStore::SetInt(LevelController::LevelKey, level);
        loop.physicsStep = [this](float dt) { physics.Step(dt); };
        loop.routeInput = [] { UIEventSystem::Route(); };
        // Screens load asynchronously, as in the game: the menu the autopilot taps among them.
        loop.endOfFrame = [] { Resources::Tick(); };
        LoadScene("game", scene);
        loop.Frames(2, FrameSeconds);
    }
    /// Runs frames while `going` holds, at most `limit`.
    template <class Going>
    void FramesWhile(int limit, Going going) {
        for (int frame = 0; frame < limit && going(); ++frame)
            loop.Frame(FrameSeconds);
    }
    /// Collects ring parts until the ring holds at least `parts`.
    static void FillRing(int parts) {
        CircleManager* ring = CircleManager::Instance;
        while (ring->LeftObjectsCount + ring->RightObjectsCount < parts)
            ring->CollectObjects(CircleManager::MaxHalfCount);
    }
    Scene scene;
    PhysicsWorld physics;
    FrameLoop loop{scene};
};

/// What a level gives the frame to do: its obstacles, special stretches and ring-part pickups.
int LevelLoad(const Scene& scene) {
    int load =
        static_cast<int>(scene.FindObjectsOfType<Obstacle>().size() + scene.FindObjectsOfType<Coin>().size());
    for (const RoadType* section : scene.FindObjectsOfType<RoadType>())
        load += section->Kind() != 1 ? 1 : 0;
    return load;
}

/// The designed levels by their load, found once by building every layout; the busiest first.
const std::vector<int>& LevelsByLoad() {
    static const std::vector<int> levels = [] {
        Game game(1);
        std::vector<std::pair<int, int>> loads;
        for (int level = 1; level <= LevelController::DesignedLevels; ++level) {
            LevelController::Instance->CurrentLevelIndex = level;
            LevelController::Instance->GenerateLevel();
            game.loop.Frames(1, FrameSeconds);
            loads.emplace_back(-LevelLoad(game.scene), level);
        }
        std::stable_sort(loads.begin(), loads.end());
        std::vector<int> sorted;
        for (const auto& [load, level] : loads)
            sorted.push_back(level);
        return sorted;
    }();
    return levels;
}

/// The busiest level, or the busiest that ends with the kick (every fifth pays at once).
int BusiestLevel(bool kicked) {
    for (int level : LevelsByLoad()) {
        if (!kicked || level % 5 != 0) return level;
    }
    return 1;
}

}  // namespace
