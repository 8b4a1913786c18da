#pragma once
// Loads a scene over several frames while the current one keeps running, then swaps it in.
//
// What the game needs: a load that reports its progress, so a loading bar can follow it, and
// that replaces the scene's objects at a moment when nothing is using them; the objects kept
// with DontDestroyOnLoad (the long-lived managers, the loading overlay) stay as they are.
//
// How: the frame loop ticks the scene's loader once a frame, after the destroyed objects are
// freed, so every step below happens between two frames:
//  1. the scene's file is read and parsed, a big one on a worker thread (progress 0, then 0.45);
//  2. its objects are built into the template cache (a scene read before is taken from there);
//     progress 0.9, the plateau a load stands on until it activates;
//  3. on the next tick the load activates: every root not kept is destroyed and freed at once
//     (OnDisable, OnDestroy; their sequences and tweens end and Ref handles read null), then the
//     new objects are cloned in, in file order, with Awake and OnEnable; their Starts run at the
//     beginning of the next frame. Progress 1, done.
// A scene index is the scene's place among the files in `assets/scene`, in name order. An index
// with no scene, a missing file or bad data ends the load with one error line naming the file and
// the JSON path, and leaves the current scene untouched. One load at a time: a second request
// while one is under way fails the same way. Main thread only, apart from the parse.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneSystem.h"

class Scene;

/// The state of one scene load, shared with the loader until it is done.
class SceneLoadOperation {
public:
    /// An empty operation: never done.
    SceneLoadOperation() = default;

    bool isDone() const;
    /// 0 when asked, 0.9 once the new scene is ready, 1 when it has replaced the old one.
    float progress() const;
    /// Why the load failed (one line); empty otherwise.
    const std::string& error() const;

private:
    friend class SceneLoader;
    struct State;
    explicit SceneLoadOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

class SceneLoader : public SceneSystem {
public:
    SceneLoader();
    ~SceneLoader() override;

    /// The loader of `scene`.
    static SceneLoader& Of(Scene& scene);
    /// The scenes a build index can name, in index order.
    static std::vector<std::string> SceneNames();
    /// The longest name IsSceneName takes.
    static constexpr std::size_t kMaxSceneName = 64;
    /// A scene is a file directly inside assets/scene, so its name is plain letters, digits, '_' and
    /// '-' (it may not climb out of that folder), at most kMaxSceneName of them.
    static bool IsSceneName(std::string_view name);
    /// That rule as error lines give it: "at most 64 letters, digits, '_' and '-'".
    static std::string SceneNameRule();

    /// Starts loading the scene with `buildIndex` into this loader's scene; it never finishes
    /// inside the call.
    SceneLoadOperation LoadAsync(int buildIndex);
    /// Advances the load in flight; the frame loop calls it once a frame, between frames.
    void Tick();
    /// True while a load is under way.
    bool busy() const { return inFlight_ != nullptr; }

    void OnSceneClosing() override { inFlight_.reset(); }

private:
    using Request = SceneLoadOperation::State;
    void Advance(Request& request);
    void Activate(Request& request);
    static void Fail(Request& request, const std::string& message);

    Scene* scene_ = nullptr;
    std::shared_ptr<Request> inFlight_;
};

/// Starts loading the scene with `buildIndex` into the current scene (SceneLoader::LoadAsync).
SceneLoadOperation LoadSceneAsync(int buildIndex);
