/*
 * Loads templates from the Resources folder, either at once or spread over frames, and leaves path
 * mapping, parsing, building and caching to TemplateLoader. LoadAsync only queues a shared state;
 * each Tick moves every queued state on by at most one step, through Advance, and then drops the
 * finished ones. The caller's ResourceRequest reads that same state, so progress stops unless Tick
 * keeps being called. Failures met on the way end in Fail, which marks the request done with an
 * error.
 */
#include "platform/data/Resources.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/core/BackgroundWork.h"
#include "platform/core/EngineContext.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"

namespace fs = std::filesystem;

// The queue and the caller's handle share ownership, so a result outlives its removal from the
// queue. A cached template found in Start is held here until Building, which keeps it from being
// unused in between.
struct ResourceRequest::State {
    enum class Step { Start, Parsing, Building, Done };

    std::string path;
    std::string file;
    std::string shown;
    Step step = Step::Start;
    float progress = 0.0f;
    Resource<Template> asset;
    std::string error;
    std::future<nlohmann::json> parsed;
    nlohmann::json doc;
};

namespace {

/// Files up to this size are parsed on the main thread within one tick; bigger ones on a worker.
constexpr std::uintmax_t kMainThreadParseBytes = 64 * 1024;

}  // namespace

bool ResourceRequest::isDone() const {
    return state_ && state_->step == State::Step::Done;
}

// A failed load also reads 1, so success has to be told from error() or asset().
float ResourceRequest::progress() const {
    return state_ ? state_->progress : 0.0f;
}

const Resource<Template>& ResourceRequest::asset() const {
    // The function returns a reference, so the empty result must outlive the call.
    static const Resource<Template> none;
    return state_ ? state_->asset : none;
}

const std::string& ResourceRequest::error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

bool Resources::Exists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(TemplateLoader::FileUnder("Resources", path), ignored);
}

std::string Resources::ShownFile(const std::string& path) {
    return TemplateLoader::Shown(TemplateLoader::FileUnder("Resources", path));
}

Resource<Template> Resources::LoadTemplate(const std::string& path) {
    const std::string file = TemplateLoader::FileUnder("Resources", path);
    std::error_code ignored;
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!fs::is_regular_file(file, ignored)) {
        LogOnce(TemplateLoader::Shown(file) + ": no such file");
        return nullptr;
    }
    return TemplateLoader::Acquire(file, path, TemplateLoader::Kind::Template, false);
}

ResourceRequest Resources::LoadAsync(const std::string& path) {
    auto request = std::make_shared<Request>();
    request->path = path;
    InFlight().push_back(request);
    return ResourceRequest(request);
}

std::vector<std::shared_ptr<Resources::Request>>& Resources::InFlight() {
    static std::vector<std::shared_ptr<Request>> requests;
    return requests;
}

void Resources::Tick() {
    // Iterates over a copy, so a load queued or cleared while another advances cannot invalidate
    // the loop. A load queued that way gets its first step on the next tick.
    const auto requests = InFlight();
    for (const auto& request : requests)
        Advance(*request);
    std::erase_if(InFlight(), [](const auto& r) { return r->step == Request::Step::Done; });
}

void Resources::Advance(Request& request) {
    using Step = Request::Step;
    try {
        switch (request.step) {
            case Step::Start: {
                request.file = TemplateLoader::FileUnder("Resources", request.path);
                request.shown = TemplateLoader::Shown(request.file);
                request.asset = TemplateLoader::Cached(request.file, TemplateLoader::Kind::Template, false);
                if (!request.asset) {
                    std::error_code missing;
                    const std::uintmax_t size = fs::file_size(request.file, missing);
                    if (missing) {
                        Fail(request, request.shown + ": no such file");
                        return;
                    }
                    // A file of exactly 65536 bytes is still parsed in this tick; one of 65537
                    // goes to the worker.
                    if (size > kMainThreadParseBytes) {
                        // The lambda owns copies of both strings, so the worker never touches the
                        // request.
                        request.parsed = StartBackgroundWork([file = request.file, shown = request.shown] {
                            return TemplateLoader::ParseFile(file, shown);
                        });
                        request.step = Step::Parsing;
                        return;
                    }
                    request.doc = TemplateLoader::ParseFile(request.file, request.shown);
                }
                request.progress = 0.5f;
                request.step = Step::Building;
                return;
            }
            case Step::Parsing:
                // A zero wait only polls, so a slow parse never stalls the frame.
                if (request.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
                // An exception stored by the worker is rethrown here, so a DataError reaches the
                // catch below as one from a direct parse does.
                request.doc = request.parsed.get();
                request.progress = 0.5f;
                request.step = Step::Building;
                return;
            case Step::Building:
                if (!request.asset) {
                    request.asset = TemplateLoader::Build(request.file, request.path,
                                                          TemplateLoader::Kind::Template, false, request.doc);
                }
                // The caller may keep the request for long, so the parsed JSON is released now.
                request.doc = nullptr;
                request.progress = 1.0f;
                request.step = Step::Done;
                return;
            case Step::Done:
                return;
        }
    } catch (const DataError& e) {
        Fail(request, e.what());
    }
}

void Resources::Fail(Request& request, const std::string& message) {
    LogOnce(message);
    request.error = message;
    request.doc = nullptr;
    request.progress = 1.0f;
    request.step = Request::Step::Done;
}

int Resources::UnloadUnusedAssets() {
    return TemplateLoader::ReleaseUnused();
}

// A handle the caller still holds stays at the step it had reached, since no later Tick sees it.
void Resources::CancelAll() {
    InFlight().clear();
}
