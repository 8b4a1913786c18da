// The renderer's CPU cost for one frame: 400 mesh renderers across 12 materials and 3 meshes
// (culling, sorting into batches, instance and uniform upload, draw submission) on a headless
// GL context. The viewport is tiny and glFinish runs outside the timed region, so Mesa's
// rasterisation is left out. Goals for BM_RenderFrame: under 1.5 ms, at most 40 draw calls and
// no heap allocation per frame (allocs_per_frame, counted by HeapCounter.h; the GL driver's own
// malloc calls are not seen).

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/Host.h"
#include "platform/core/Core.h"
#include "platform/core/Mesh.h"
#include "platform/data/AssetDatabase.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace {

constexpr int Renderers = 400;
constexpr int Materials = 12;

struct RenderWorld {
    explicit RenderWorld(const std::vector<std::string>& meshes) {
        HostOptions options;
        options.headless = true;
        options.width = 36;
        options.height = 64;
        if (!host.Open(options, error)) return;
        Renderer::InstallAssetLoaders();
        GameObject* eye = scene.CreateGameObject("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition(Vector3(0.0f, 6.0f, -12.0f));
        eye->transform()->SetEulerAngles(Vector3(15.0f, 0.0f, 0.0f));
        eye->AddComponent<Camera>();
        scene.CreateGameObject("Sun")->AddComponent<Light>();
        sky = *AssetDatabase::Find<Material>("Sky");
        RenderSettings::skybox = &sky;

        for (int m = 0; m < Materials; ++m) {
            materials.push_back(std::make_unique<Material>(m % 4 == 3 ? "Dissolve" : "Lit"));
            materials.back()->SetColor("_Color", Color(0.3f + 0.05f * m, 0.8f, 0.6f, 1.0f));
        }
        for (int i = 0; i < Renderers; ++i) {
            GameObject* object = scene.CreateGameObject("Piece");
            // A road of pieces ahead of the camera, all in view.
            object->transform()->SetPosition(Vector3((i % 8) - 3.5f, 0.5f * (i % 3), 2.0f + 0.25f * i));
            object->transform()->SetEulerAngles(Vector3(0.0f, 7.0f * i, 0.0f));
            auto* renderer = object->AddComponent<MeshRenderer>();
            // Every (material, mesh) pair occurs: 12 x 3 batches.
            renderer->mesh =
                AssetDatabase::Find<Mesh>(meshes[static_cast<size_t>(i / Materials) % meshes.size()]);
            renderer->sharedMaterial = materials[static_cast<size_t>(i % Materials)].get();
        }
        loop.render = [this] { Renderer::Render(scene); };
        loop.Frame(1.0f / 60.0f);  // uploads meshes, compiles shaders
        glFinish();
    }

    Host host;
    std::string error;
    Scene scene;
    FrameLoop loop{scene};
    Material sky{"Sky"};
    std::vector<std::unique_ptr<Material>> materials;
};

void RenderFrame(benchmark::State& state, const std::vector<std::string>& meshes) {
    RenderWorld world(meshes);
    if (!world.host.IsOpen()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const long long allocationsBefore = heap_counter::Allocations();
    for (auto _ : state) {
        Renderer::Render(world.scene);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const long long frameAllocations = heap_counter::Allocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
    state.counters["renderers"] = Renderers;
    state.counters["visible"] = Renderer::visibleRenderers();
    state.counters["draw_calls"] = Renderer::drawCalls();
}
// Four-vertex quads: Mesa's software vertex work is negligible, so the figure is the renderer's
// own work (culling, sorting, instance and uniform upload, draw submission) plus GL call overhead.
void BM_RenderFrame(benchmark::State& state) {
    RenderFrame(state, {"Quad", "Quad:x=2", "Quad:y=0.5"});
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// The game's rounded meshes (hundreds of vertices each): on Mesa's software driver the vertex
// shading runs inside the draw calls on this thread, so this also counts the "GPU"'s vertex work.
void BM_RenderFrameGameMeshes(benchmark::State& state) {
    RenderFrame(state, {"RoundedBox:radius=0.1", "RingArc:degrees=6", "RoadStick"});
}
BENCHMARK(BM_RenderFrameGameMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
