#pragma once
// The shipped scene as the whole-game benchmarks run it: the game's own runtime on an empty data
// folder, the game scene loaded on a chosen level, and the designed levels ranked by how busy they are.
// Include it from one file of a benchmark program.

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "gameplay/Coin.h"
#include "gameplay/LevelController.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/data/PrefsStore.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "ring/RoadType.h"

namespace {

inline constexpr float FrameSeconds = 1.0f / 60.0f;

/// The shipped scene, loaded and past its first frames, on level `level`.
struct Game {
    explicit Game(int level) {
        const auto prefs = std::filesystem::temp_directory_path() / "ringroll-bench-prefs";
        std::filesystem::remove_all(prefs);
        RuntimeOptions options;
        options.prefsDir = prefs;
        options.seed = 1;
        runtime.Open(options);
        PrefsStore::SetInt(LevelController::LevelKey, level);
        runtime.LoadScene("game");
        runtime.Frames(2, FrameSeconds);
    }
    /// Runs frames while `going` holds, at most `limit`.
    template <class Going>
    void FramesWhile(int limit, Going going) {
        for (int frame = 0; frame < limit && going(); ++frame)
            runtime.Frame(FrameSeconds);
    }
    /// Collects ring parts until the ring holds at least `parts`.
    static void FillRing(int parts) {
        CircleManager* ring = CircleManager::Instance;
        while (ring->LeftObjectsCount + ring->RightObjectsCount < parts)
            ring->CollectObjects(CircleManager::MaxHalfCount);
    }
    Scene& scene() { return runtime.scene(); }
    FrameLoop& loop() { return runtime.loop(); }
    Runtime runtime;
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
            game.loop().Frames(1, FrameSeconds);
            loads.emplace_back(-LevelLoad(game.scene()), level);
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
