/*
 * Runs a scene load as a state machine that takes at most one step per Tick: Start, Parsing for a
 * large file, Building, Ready, Done. LoadAsync hands the game an operation that shares its state
 * with the request Advance works on, so polling the operation shows each step. TemplateLoader
 * parses and caches the file, and Activate swaps the objects. A small uncached file needs three
 * ticks (progress 0.45, 0.9, 1), a cached one two (0.9, 1). A DataError thrown in a step ends the
 * load through Fail.
 */
#include "platform/data/SceneLoader.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"

namespace fs = std::filesystem;

struct SceneLoadOperation::State {
    enum class Step { Start, Parsing, Building, Ready, Done };

    int buildIndex = 0;
    std::string name;
    std::string file;
    std::string shown;
    Step step = Step::Start;
    float progress = 0.0f;
    std::string error;
    // Holds a result only during Parsing; get() there empties it and rethrows whatever exception
    // the worker stored.
    std::future<nlohmann::json> parsed;
    nlohmann::json doc;
    std::shared_ptr<Template> scene;
};

namespace {

/// Files up to this size are parsed on the main thread within one tick; bigger ones on a worker.
constexpr std::uintmax_t kMainThreadParseBytes = 64 * 1024;
constexpr float kParsedProgress = 0.45f;
/// Where a load waits until it activates, as platforms report it.
constexpr float kReadyProgress = 0.9f;

}  // namespace

bool SceneLoadOperation::isDone() const {
    return state_ && state_->step == State::Step::Done;
}

float SceneLoadOperation::progress() const {
    return state_ ? state_->progress : 0.0f;
}

// An empty operation has no state to refer to, so it returns a static empty string that outlives
// the call.
const std::string& SceneLoadOperation::error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

SceneLoader::SceneLoader() = default;
SceneLoader::~SceneLoader() = default;

// Activate dereferences scene_, so a loader has to be reached through here before its load can
// activate.
SceneLoader& SceneLoader::Of(Scene& scene) {
    SceneLoader& loader = scene.System<SceneLoader>();
    loader.scene_ = &scene;
    return loader;
}

std::vector<std::string> SceneLoader::SceneNames() {
    return TemplateLoader::NamesIn("scene");
}

// '.' and '/' are outside the accepted set, so "Level_1" passes while "../Level_1" and the empty
// name fail.
bool SceneLoader::IsSceneName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxSceneName &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string_view::npos;
}

std::string SceneLoader::SceneNameRule() {
    return "at most " + std::to_string(kMaxSceneName) + " letters, digits, '_' and '-'";
}

SceneLoadOperation SceneLoader::LoadAsync(int buildIndex) {
    auto request = std::make_shared<Request>();
    request->buildIndex = buildIndex;
    // A refused request is done on return and is not stored in inFlight_, so the running load goes
    // on undisturbed.
    if (busy()) {
        Fail(*request, "scene " + std::to_string(buildIndex) + ": another scene is still loading");
    } else {
        inFlight_ = request;
    }
    return SceneLoadOperation(request);
}

void SceneLoader::Tick() {
    if (!inFlight_) return;
    // The request stays alive through its own step even if the scene closes meanwhile.
    const std::shared_ptr<Request> request = inFlight_;
    Advance(*request);
    // Activation can run game code that closes the scene and clears inFlight_, so the pointer is
    // compared again before it is reset.
    if (request->step == Request::Step::Done && inFlight_ == request) inFlight_.reset();
}

void SceneLoader::Advance(Request& request) {
    using Step = Request::Step;
    try {
        switch (request.step) {
            case Step::Start: {
                const std::vector<std::string> names = SceneNames();
                if (request.buildIndex < 0 || request.buildIndex >= static_cast<int>(names.size())) {
                    Fail(request, "scene " + std::to_string(request.buildIndex) + ": the build has " +
                                      std::to_string(names.size()) + " scene(s) in " +
                                      TemplateLoader::Shown(TemplateLoader::assetsRoot() + "/scene"));
                    return;
                }
                request.name = names[request.buildIndex];
                request.file = TemplateLoader::FileUnder("scene", request.name);
                request.shown = TemplateLoader::Shown(request.file);
                request.scene = TemplateLoader::Cached(request.file, TemplateLoader::Kind::Scene, true);
                if (request.scene) {
                    request.progress = kReadyProgress;
                    request.step = Step::Ready;
                    return;
                }
                std::error_code unknown;
                // On failure file_size returns the largest uintmax_t, so an unreadable file takes
                // the worker path and its error surfaces from ParseFile.
                if (fs::file_size(request.file, unknown) > kMainThreadParseBytes) {
                    // The strings are copied into the task because the request may be dropped
                    // while the worker still reads.
                    request.parsed = StartBackgroundWork([file = request.file, shown = request.shown] {
                        return TemplateLoader::ParseFile(file, shown);
                    });
                    request.step = Step::Parsing;
                    return;
                }
                request.doc = TemplateLoader::ParseFile(request.file, request.shown);
                request.progress = kParsedProgress;
                request.step = Step::Building;
                return;
            }
            case Step::Parsing:
                if (request.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
                request.doc = request.parsed.get();
                request.progress = kParsedProgress;
                request.step = Step::Building;
                return;
            case Step::Building:
                request.scene = TemplateLoader::Build(request.file, request.name, TemplateLoader::Kind::Scene,
                                                      true, request.doc);
                request.doc = nullptr;
                request.progress = kReadyProgress;
                request.step = Step::Ready;
                return;
            case Step::Ready:
                Activate(request);
                return;
            case Step::Done:
                return;
        }
    } catch (const DataError& e) {
        Fail(request, e.what());
    }
}

void SceneLoader::Activate(Request& request) {
    // Between frames nothing runs, so the old objects can go at once: their handles read null
    // and their sequences end before anything of the new scene wakes.
    scene_->UnloadObjects();
    // The frame loop has already freed destroyed objects by the time it ticks the loader, so the
    // old ones are freed here.
    scene_->DestroyMarked();
    InstantiateScene(*request.scene, *scene_);
    // The game may hold the operation for long; letting go here means it does not keep the tree
    // alive after the cache drops it.
    request.scene.reset();
    request.progress = 1.0f;
    request.step = Request::Step::Done;
    spdlog::debug("scene \"{}\" loaded", request.name);
}

// Progress stays where the load stopped, for example 0.45 when Build fails, so a caller tells
// failure from success by error(), not by progress.
void SceneLoader::Fail(Request& request, const std::string& message) {
    spdlog::error("{}", message);
    request.error = message;
    request.doc = nullptr;
    request.scene.reset();
    request.step = Request::Step::Done;
}

// Needs a current scene, since Scene::Current() is dereferenced.
SceneLoadOperation LoadSceneAsync(int buildIndex) {
    return SceneLoader::Of(*Scene::Current()).LoadAsync(buildIndex);
}
