// One whole game frame of the shipped scene (updates, physics, late updates; no
// rendering) while the runner rides the first designed level with a full ring of
// 59 parts. Goal: under 1 ms on one core.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "gameplay/GameManager.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "ring/CircleManager.h"

namespace {

void BM_GameFrameFullRing(benchmark::State& state) {
    const auto prefs = std::filesystem::temp_directory_path() / "ringroll-bench-prefs";
    std::filesystem::remove_all(prefs);
    PrefsStore::Open(prefs);
    Renderer::InstallAssetLoaders();
    Time::Reset();
    Random::InitState(1);
    Scene scene;
    PhysicsWorld physics;
    FrameLoop loop(scene);
    loop.physicsStep = [&physics](float dt) { physics.Step(dt); };
    LoadScene("game", scene);
    loop.Frames(2, 1.0f / 60.0f);
    GameManager::Instance->StartRun();
    CircleManager* ring = CircleManager::Instance;
    while (ring->LeftObjectsCount + ring->RightObjectsCount < 58)
        ring->CollectObjects(29);
    // Past the combo, so the ring stays full and the run goes on as usual.
    loop.Frames(240, 1.0f / 60.0f);
    for (auto _ : state) {
        loop.Frame(1.0f / 60.0f);
        if (GameManager::Instance->IsLevelSuccess || GameManager::Instance->IsGameOver) {
            state.SkipWithError("the run ended during the measurement");
            break;
        }
    }
    state.counters["parts"] = static_cast<double>(ring->LeftObjectsCount + ring->RightObjectsCount + 1);
}
BENCHMARK(BM_GameFrameFullRing)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
