// One whole game frame of the shipped scene as the app runs it but for drawing (input routed
// through the UI, updates, physics, late updates) while the runner rides the first designed
// level, from an empty ring and with a full ring of 59 parts, and at the finish's busiest moment,
// the 59 parts launched and tumbling over the cube row. Goals: under 1 ms on one core,
// and with the full ring no heap allocation per frame ("allocs_per_frame", counted by HeapCounter.h). From
// the empty ring the parts picked up on the way are new objects.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "HeapCounter.h"
#include "gameplay/GameManager.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIEventSystem.h"
#include "ring/CircleManager.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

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

/// Loads the shipped scene and starts the first level with `parts` parts collected.
void StartFirstLevel(Scene& scene, FrameLoop& loop, PhysicsWorld& physics, int parts) {
    loop.physicsStep = [&physics](float dt) { physics.Step(dt); };
    loop.routeInput = [] { UIEventSystem::Route(); };
    LoadScene("game", scene);
    loop.Frames(2, FrameSeconds);
    GameManager::Instance->StartRun();
    CircleManager* ring = CircleManager::Instance;
    while (ring->LeftObjectsCount + ring->RightObjectsCount < parts)
        ring->CollectObjects(29);
}

/// Plays the first level with `parts` parts collected, then measures frames of the ongoing run.
void RunGameFrames(benchmark::State& state, int parts) {
    PrepareEngine();
    Scene scene;
    PhysicsWorld physics;
    FrameLoop loop(scene);
    StartFirstLevel(scene, loop, physics, parts);
    CircleManager* ring = CircleManager::Instance;
    // Past the combo a full ring starts, so the ring stays as it is and the run goes on as usual.
    loop.Frames(240, FrameSeconds);
    const long long allocationsBefore = heap_counter::Allocations();
    for (auto _ : state) {
        loop.Frame(FrameSeconds);
        if (GameManager::Instance->IsLevelSuccess || GameManager::Instance->IsGameOver) {
            state.SkipWithError("the run ended during the measurement");
            break;
        }
    }
    const long long frameAllocations = heap_counter::Allocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
    state.counters["parts"] = static_cast<double>(ring->LeftObjectsCount + ring->RightObjectsCount + 1);
}

void BM_GameFrameEmptyRing(benchmark::State& state) {
    RunGameFrames(state, 0);
}
BENCHMARK(BM_GameFrameEmptyRing)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_GameFrameFullRing(benchmark::State& state) {
    RunGameFrames(state, 58);
}
BENCHMARK(BM_GameFrameFullRing)->Unit(benchmark::kMicrosecond)->Iterations(600);

/// The finish's busiest moment: a full ring kicked, every part launched and tumbling over the cube
/// row. Each frame is timed on its own, so that the counters give the median and the worst frame.
void BM_GameFrameFinishTumble(benchmark::State& state) {
    PrepareEngine();
    Scene scene;
    PhysicsWorld physics;
    FrameLoop loop(scene);
    StartFirstLevel(scene, loop, physics, 58);
    loop.Frames(30, FrameSeconds);
    GameManager* game = GameManager::Instance;
    Rigidbody* pivot = CircleManager::Instance->CurrentPivotGameObject->GetComponent<Rigidbody>();
    game->OnLevelSuccess();
    for (int frame = 0; frame < 600 && !pivot->isSimulated(); ++frame)
        loop.Frame(FrameSeconds);
    std::vector<double> frameMicros;
    frameMicros.reserve(static_cast<size_t>(state.max_iterations));
    const long long allocationsBefore = heap_counter::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.Frame(FrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (game->LevelCompleteRequested) {
            state.SkipWithError("the finish ended during the measurement");
            break;
        }
    }
    const long long frameAllocations = heap_counter::Allocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
    std::sort(frameMicros.begin(), frameMicros.end());
    if (!frameMicros.empty()) {
        state.counters["p50_us"] = frameMicros[frameMicros.size() / 2];
        state.counters["worst_us"] = frameMicros.back();
    }
    state.counters["launched"] = pivot->isSimulated() ? 1.0 : 0.0;
}
BENCHMARK(BM_GameFrameFinishTumble)->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
