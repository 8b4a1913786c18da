// Whole game frames of the shipped scene as the app runs them but for drawing (input routed
// through the UI, updates, physics, timed sequences, tweens, late updates) on the busiest designed
// level: the one with the most obstacles, special stretches and pickups. The autopilot plays it
// through pointer events as a player would, from the menu tap to the level-complete screen, and
// every frame is timed on its own: the ride's mean, median and worst frame, and the finish's
// (stacking, kick, the launched parts tumbling over the cube row). A second run starts with a
// full ring of 59 parts, the most the ride and the finish ever carry. A third measurement holds
// the finish's busiest moment, all 59 parts launched and tumbling. Goals: a mean ride frame under
// 1 ms and no finish frame over 1 ms on one core (taskset -c 5).
//
//   cmake --preset bench && cmake --build --preset bench
//   taskset -c 5 build/bench/GameFrameBench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "HeapCounter.h"
#include "ShippedGame.h"
#include "gameplay/Autopilot.h"
#include "gameplay/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "ring/CircleManager.h"

namespace {

/// Frame times in microseconds and their summary counters under `prefix`.
void ReportFrames(benchmark::State& state, const char* prefix, std::vector<double> micros) {
    if (micros.empty()) return;
    const double mean =
        std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    const std::string p(prefix);
    state.counters[p + "frames"] = static_cast<double>(micros.size());
    state.counters[p + "mean_us"] = mean;
    state.counters[p + "p50_us"] = micros[micros.size() / 2];
    state.counters[p + "p99_us"] = micros[micros.size() * 99 / 100];
    state.counters[p + "worst_us"] = micros.back();
}

/// Runs frames while `going` holds (at most `limit`), timing each one.
template <class Going>
std::vector<double> TimedFrames(FrameLoop& loop, int limit, Going going) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(limit));
    for (int frame = 0; frame < limit && going(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        loop.Frame(FrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return micros;
}

/// The autopilot plays the busiest level (the first argument 1: the busiest with a kick) from the
/// menu to the level-complete screen, the ring filled to the second argument's parts at the start.
void BM_BusiestLevelPlayed(benchmark::State& state) {
    const int level = BusiestLevel(state.range(0) != 0);
    const int parts = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Game game(level);
        game.scene().CreateGameObject("Autopilot")->AddComponent<Autopilot>();
        GameManager* manager = GameManager::Instance;
        game.FramesWhile(600, [manager] { return !manager->IsLevelStart; });
        Game::FillRing(parts);

        const long long allocationsBefore = heap_counter::Allocations();
        const std::vector<double> ride = TimedFrames(
            game.loop(), 60 * 90, [manager] { return !manager->IsLevelSuccess && !manager->IsGameOver; });
        state.counters["allocs_per_frame"] =
            static_cast<double>(heap_counter::Allocations() - allocationsBefore) /
            static_cast<double>(std::max<size_t>(ride.size(), 1));
        state.counters["won"] = manager->IsLevelSuccess ? 1.0 : 0.0;
        const std::vector<double> finish = TimedFrames(game.loop(), 60 * 30, [manager] {
            return manager->IsLevelSuccess && !manager->LevelCompleteRequested;
        });
        state.counters["multiplier"] = manager->RewardMultiplier;
        ReportFrames(state, "ride_", ride);
        ReportFrames(state, "finish_", finish);
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BusiestLevelPlayed)
    ->Args({0, 0})
    ->Args({0, 58})
    ->Args({1, 0})
    ->Args({1, 58})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// The finish's busiest moment on the busiest level with a kick: a full ring kicked, every part launched and
/// tumbling over the cube row, each frame timed on its own.
void BM_FinishTumble(benchmark::State& state) {
    const int level = BusiestLevel(true);
    Game game(level);
    GameManager* manager = GameManager::Instance;
    manager->StartRun();
    Game::FillRing(2 * CircleManager::MaxHalfCount);
    CircleManager* ring = CircleManager::Instance;
    game.loop().Frames(30, FrameSeconds);
    Rigidbody* pivot = ring->CurrentPivotGameObject->GetComponent<Rigidbody>();
    manager->OnLevelSuccess();
    game.FramesWhile(600, [pivot] { return !pivot->isSimulated(); });
    std::vector<double> frameMicros;
    frameMicros.reserve(static_cast<size_t>(state.max_iterations));
    const long long allocationsBefore = heap_counter::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.loop().Frame(FrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (manager->LevelCompleteRequested) {
            state.SkipWithError("the finish ended during the measurement");
            break;
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_counter::Allocations() - allocationsBefore) /
        static_cast<double>(state.iterations());
    ReportFrames(state, "", frameMicros);
    state.counters["launched"] = pivot->isSimulated() ? 1.0 : 0.0;
    state.counters["level"] = level;
}
BENCHMARK(BM_FinishTumble)->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
