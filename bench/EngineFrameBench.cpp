// The engine's own cost per frame, without physics or rendering: a level-sized scene
// of objects and components, sequences and tweens, advanced by the real frame loop.
// Goals: a frame under 1 ms, a sequence resume under 100 ns, a tween update under 50 ns.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"

namespace {

/// A behaviour with trivial per-frame work, so the engine's own dispatch is what is measured.
class Ticker : public Component {
public:
    void FixedUpdate() override { ++fixedTicks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++lateTicks; }

    int fixedTicks = 0;
    int ticks = 0;
    int lateTicks = 0;
};

Sequence EveryFrame() {
    while (true)
        co_await NextFrame();
}

/// A long tween that stays running for the whole benchmark.
constexpr float LongSeconds = 1.0e6f;

struct World {
    explicit World(int roots, int childrenPerRoot, int components, int sequences, int tweens) {
        EngineContext::Get().Reset();
        std::vector<GameObject*> objects;
        for (int r = 0; r < roots; ++r) {
            GameObject* root = scene.CreateGameObject("Root");
            objects.push_back(root);
            GameObject* parent = root;
            for (int c = 0; c < childrenPerRoot; ++c) {
                // Every other child nests one level deeper.
                GameObject* child = parent->CreateChild("Child");
                objects.push_back(child);
                if (c % 2 == 0) parent = child;
            }
        }
        std::vector<Ticker*> tickers;
        for (int i = 0; i < components; ++i) {
            tickers.push_back(objects[i % objects.size()]->AddComponent<Ticker>());
        }
        for (int i = 0; i < sequences; ++i)
            StartSequence(tickers[i % tickers.size()], EveryFrame());
        for (int i = 0; i < tweens; ++i) {
            TweenLocalMove(objects[i % objects.size()]->transform(), {1.0f, 2.0f, 3.0f}, LongSeconds)
                .SetEase(Ease::InOutQuad);
        }
        loop.Frame(1.0f / 60.0f);  // Starts run
    }

    Scene scene;
    FrameLoop loop{scene};
};

void BM_EngineFrame(benchmark::State& state) {
    // 500 roots with 3 children each: 2,000 objects.
    World world(500, 3, 5000, 500, 500);
    for (auto _ : state)
        world.loop.Frame(1.0f / 60.0f);
    state.counters["objects"] = 2000;
    state.counters["sequences"] = static_cast<double>(SequenceRunner::Of(world.scene).runningCount());
    state.counters["tweens"] = static_cast<double>(TweenEngine::Of(world.scene).activeCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count, 0, count, count, 0);
    SequenceRunner& runner = SequenceRunner::Of(world.scene);
    for (auto _ : state) {
        ++Time::frameCount;  // a new frame: every NextFrame wait is over
        runner.ResumeAll();
    }
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Arg(500)->Arg(5000);

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count, 0, 0, 0, count);
    TweenEngine& tweens = TweenEngine::Of(world.scene);
    for (auto _ : state)
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Arg(500)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
