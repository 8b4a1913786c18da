// Draw calls and triangles per frame of the game's busiest views, drawn by the real renderers (the
// 3D scene and the UI over it) into a headless 720x1280 context:
//  - the ride of the busiest level with a full ring of 59 parts, the autopilot playing it, and the
//    same on the busiest level that ends with the kick;
//  - that level's finish, the stacked parts kicked over the cube row, to the level-complete screen;
//  - the store with its nine skin cells.
// Each reports the most draw calls and triangles any of its frames submitted (and how many of those
// calls were the UI's) and their means.
// Goals: at most 50 draw calls and 100,000 triangles in any frame.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/DrawCountBench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "ShippedGame.h"
#include "gameplay/Autopilot.h"
#include "gameplay/GameManager.h"
#include "platform/app/Host.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRenderer.h"
#include "ring/CircleManager.h"
#include "ui/UIManager.h"
#include "ui/UIStore.h"

namespace {

/// The headless context every measured game draws into, opened once for the program.
Host& DrawingHost(std::string& error) {
    static Host host;
    if (!host.IsOpen()) {
        HostOptions options;
        options.headless = true;
        host.Open(options, error);
    }
    return host;
}

/// The most and the mean draw calls and triangles of the frames drawn since the last Report.
class DrawTally {
public:
    void Count() {
        const int calls = Renderer::drawCalls() + UIRenderer::drawCalls();
        const long long triangles = Renderer::triangles() + UIRenderer::triangles();
        if (calls > mostCalls_) {
            mostCalls_ = calls;
            mostCallsUi_ = UIRenderer::drawCalls();
        }
        mostTriangles_ = std::max(mostTriangles_, triangles);
        sumCalls_ += calls;
        sumTriangles_ += triangles;
        ++frames_;
    }
    void Report(benchmark::State& state, const std::string& prefix) {
        const double frames = std::max(frames_, 1);
        state.counters[prefix + "frames"] = frames_;
        state.counters[prefix + "draw_calls_max"] = mostCalls_;
        state.counters[prefix + "draw_calls_max_ui"] = mostCallsUi_;
        state.counters[prefix + "draw_calls_mean"] = static_cast<double>(sumCalls_) / frames;
        state.counters[prefix + "triangles_max"] = static_cast<double>(mostTriangles_);
        state.counters[prefix + "triangles_mean"] = static_cast<double>(sumTriangles_) / frames;
        *this = {};
    }

private:
    int frames_ = 0, mostCalls_ = 0, mostCallsUi_ = 0;
    long long mostTriangles_ = 0, sumCalls_ = 0, sumTriangles_ = 0;
};

/// The shipped game on `level`, every frame drawn and its draws counted.
struct DrawnGame {
    explicit DrawnGame(int level) : game(level) {
        game.loop().render = [this] {
            Renderer::Render(game.scene());
            UIRenderer::Render(game.scene());
            tally.Count();
        };
    }
    Game game;
    DrawTally tally;
};

/// The autopilot plays the busiest level (the argument 1: the busiest that ends with the kick) with a
/// full ring from the menu tap to the level-complete screen: the ride's counts, then the finish's.
void BM_BusiestLevelDrawn(benchmark::State& state) {
    std::string error;
    if (!DrawingHost(error).IsOpen()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int level = BusiestLevel(state.range(0) != 0);
    for (auto _ : state) {
        DrawnGame drawn(level);
        drawn.game.scene().CreateGameObject("Autopilot")->AddComponent<Autopilot>();
        GameManager* manager = GameManager::Instance;
        drawn.game.FramesWhile(600, [manager] { return !manager->IsLevelStart; });
        Game::FillRing(2 * CircleManager::MaxHalfCount);
        drawn.tally = {};
        drawn.game.FramesWhile(60 * 90,
                               [manager] { return !manager->IsLevelSuccess && !manager->IsGameOver; });
        state.counters["won"] = manager->IsLevelSuccess ? 1.0 : 0.0;
        drawn.tally.Report(state, "ride_");
        drawn.game.FramesWhile(
            60 * 30, [manager] { return manager->IsLevelSuccess && !manager->LevelCompleteRequested; });
        drawn.tally.Report(state, "finish_");
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BusiestLevelDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The store opened from the main menu, its nine cells shown, for two seconds.
void BM_StoreDrawn(benchmark::State& state) {
    std::string error;
    if (!DrawingHost(error).IsOpen()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        DrawnGame drawn(1);
        drawn.game.loop().Frames(120, FrameSeconds);
        UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::UIShop));
        drawn.game.FramesWhile(120,
                               [&drawn] { return drawn.game.scene().FindObjectsOfType<UIStore>().empty(); });
        drawn.game.loop().Frames(60, FrameSeconds);
        drawn.tally = {};
        drawn.game.loop().Frames(120, FrameSeconds);
        state.counters["store_open"] = drawn.game.scene().FindObjectsOfType<UIStore>().empty() ? 0.0 : 1.0;
        drawn.tally.Report(state, "store_");
    }
}
BENCHMARK(BM_StoreDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
