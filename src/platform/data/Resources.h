#pragma once
// Assets the game asks for by path at run time (menus, pop-ups), as opposed to
// the ones designer data names.
//
// Templates come from `assets/Resources/<path>.json` and share the template
// cache. A Resource<Template> handle keeps its template alive; the game holds the
// handle for as long as it clones from it. "Unused" means: read only through
// Resources, no handle (nor unfinished ResourceRequest) left outside the cache,
// and never named by a designer field, a "template" include or TemplateLoader::Load
// (those may have raw pointers anywhere and are kept for good). Clones in the
// scene never point at their template, so freeing an unused one is safe.
//
// Other asset types are looked up through the AssetDatabase under the name
// "Resources/<path>": a loader installed for the type maps that name to its file
// under assets/. Their owners keep them; the handle only lends them.
//
// LoadAsync never finishes inside the call: Resources::Tick (once a frame, from
// the main loop) advances it. A small file is read and parsed on the first tick
// (progress 0.5) and built on the next (progress 1); a big one is parsed on a
// worker thread and built on the first tick after the worker is done. Objects
// are only ever built on the main thread. Main thread only, apart from that worker.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/data/AssetDatabase.h"

class Template;

template <class T>
using Resource = std::shared_ptr<T>;

/// The state of one LoadAsync, shared with Resources until it is done.
class ResourceRequest {
public:
    /// An empty request: never done.
    ResourceRequest() = default;

    bool isDone() const;
    /// 0 when asked, 0.5 once parsed, 1 when done.
    float progress() const;
    /// The template once done; null before, and when loading failed.
    const Resource<Template>& asset() const;
    /// Why loading failed (one line naming the file and the JSON path); empty otherwise.
    const std::string& error() const;

private:
    friend class Resources;
    struct State;
    explicit ResourceRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

class Resources {
public:
    /// Reads the asset now. Template: null (logged) when there is no such file; bad data throws
    /// DataError. Other types: null when the AssetDatabase has none by that name.
    template <class T>
    static Resource<T> Load(const std::string& path);
    /// True when `assets/Resources/<path>.json` is there to be read (a regular file).
    static bool Exists(const std::string& path);
    /// As error lines show the file of `path`: "assets/Resources/UIPrefabs/UIShop.json".
    static std::string ShownFile(const std::string& path);
    /// Starts reading `assets/Resources/<path>.json`; errors arrive in the request, and are logged.
    static ResourceRequest LoadAsync(const std::string& path);
    /// Advances the loads in flight; the main loop calls it once a frame.
    static void Tick();
    /// Frees the unused templates (see the note above); returns how many.
    static int UnloadUnusedAssets();
    /// Forgets the loads in flight, waiting for their workers (tests, shutdown).
    static void CancelAll();

private:
    using Request = ResourceRequest::State;
    static Resource<Template> LoadTemplate(const std::string& path);
    static std::vector<std::shared_ptr<Request>>& InFlight();
    static void Advance(Request& request);
    static void Fail(Request& request, const std::string& message);
};

template <class T>
Resource<T> Resources::Load(const std::string& path) {
    if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate(path);
    } else {
        T* asset = AssetDatabase::Find<T>("Resources/" + path);
        if (!asset) return nullptr;
        return Resource<T>(asset, [](T*) {});
    }
}
