#pragma once
// Start-up checks of designer data that the loader cannot see (counts, bounds, level layouts,
// required scene objects). Components report a failure while the scene loads, as one line in
// the loader's form, "assets/scene/game.json: /objects/1/components/0/LevelParent: is required";
// the app refuses to start and prints every line, instead of failing later mid-run. Once the
// start has passed, a failure found later (a material first used by a screen) is logged once and
// play goes on. Checks that the first frame need not wait for (the levels not played first) run
// once it has shown, and refuse the start the same way.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineContext.h"

class Component;

/// The engine context's part behind DesignerCheck.
struct DesignerCheckState {
    std::vector<std::string> failures;
    /// The start has passed the checks.
    bool started = false;
    /// Checks left until the first frame has shown.
    std::vector<std::function<void()>> deferred;
};

class DesignerCheck {
public:
    /// Records one failure, a single line that says where and what is wrong; a line already
    /// recorded is not repeated (thirty levels cloning one broken template give one line).
    static void Fail(std::string line);
    /// Records `message` about the field at `fieldPath` ("/levelDatas/3", "" for the whole
    /// component) of `component`, named as Where does.
    static void Fail(const Component& component, const std::string& fieldPath, const std::string& message);
    /// Records a failure unless `ok`; returns `ok`.
    static bool Require(bool ok, const Component& component, const std::string& fieldPath,
                        const std::string& message);
    /// Records that the scene lacks the object `objectName` that `needer` looks up by name: as
    /// "assets/scene/game.json: /objects: no object \"LevelEnd\" (LevelBuilder needs it)" when
    /// `needer` was read from a scene file.
    static void FailMissingObject(const Component& needer, const std::string& objectName);
    /// "file: /json/path" of a field of `component`, from where designer data set it; for a
    /// component made in code, its object and type: "Runner: CircleManager/CirclePartPrefab".
    static std::string Where(const Component& component, const std::string& fieldPath);

    static const std::vector<std::string>& failures() { return failures_; }
    /// Forgets the failures; later ones are collected again, not logged.
    static void Clear() {
        failures_.clear();
        deferred_.clear();
        started_ = false;
    }
    /// The start has passed the checks: log later failures as they come.
    static void MarkStarted() { started_ = true; }
    /// Runs `check` once the first frame has shown (RunDeferred), or at once after the start.
    static void AfterFirstFrame(std::function<void()> check);
    /// Runs the checks left for after the first frame, in the order they came.
    static void RunDeferred();

private:
    static inline std::vector<std::string>& failures_ = EngineContext::Part<DesignerCheckState>().failures;
    static inline bool& started_ = EngineContext::Part<DesignerCheckState>().started;
    static inline std::vector<std::function<void()>>& deferred_ =
        EngineContext::Part<DesignerCheckState>().deferred;
};
