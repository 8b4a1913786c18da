#pragma once
// One run of the game: the engine's state and every service a frame uses, opened and closed in
// one declared order. The app, every scenario test and the whole-game benchmarks build one, so
// they all run the frame that ships.
//
// Open, in this order:
//   1. the engine context starts fresh (frame time, pointer, screen, random stream, each module's
//      settings), the template loader forgets the last run's trees and no load is in flight
//   2. the save store opens its folder
//   3. the designer data: its folder, the material and mesh loaders, the default font
//   4. `beforeSound` (the app opens its window here and shows the loading cover)
//   5. the sound output, then the platform services (ads, analytics, social, haptics)
//   6. an empty scene, its physics world and the frame loop
// LoadScene fills the scene from designer data; Frame runs one frame (FrameLoop.h), whose end
// ticks the loads in flight, the services and the save store. Close goes back up the list: the
// scene before the services, then the saved data is written, the services stop, the sound closes
// and the engine context starts fresh again for whatever runs next.
//
// One runtime is open at a time: the engine's static facades (Time, Screen, PrefsStore, Scene::Current
// ...) read the state of the open one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/AdScript.h"

struct RuntimeOptions {
    /// The saved data's folder (the app gives the player's, a test a fresh one of its own).
    std::filesystem::path prefsDir;
    /// The designer-data folder (scene, templates, levels, materials); empty for the build's own.
    std::string assets;
    /// No sound device and recording services (links kept, vibration counted): headless runs, tests.
    bool offscreen = true;
    /// Sound and music off for this run; the stored settings stay as they are.
    bool mute = false;
    /// The language of the texts for this run (TR, EN, PT, ES, DE, RU or FR); empty for the stored or
    /// the device's.
    std::string language;
    /// Seed for the random numbers; unset keeps the engine's default stream.
    std::optional<uint32_t> seed;
    /// Quality level (0 low, 1 high); negative leaves it to the device.
    int quality = -1;
    /// How simulated ads end.
    AdScript ads = AdScript::Finish;
    /// Unix milliseconds for the analytics (a recorded or replayed session's frame clock); empty for
    /// the system's.
    std::function<int64_t()> analyticsClock;
    /// Step 4 of Open; false stops the opening (Open then fails and closes what it opened).
    std::function<bool()> beforeSound;
};

class Runtime {
public:
    Runtime() = default;
    ~Runtime() { Close(); }
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the run (see above); false when `beforeSound` refused.
    bool Open(const RuntimeOptions& options);
    /// Loads the named scene from designer data into the scene, with the ad overlay on top; throws
    /// DataError on bad designer data.
    void LoadScene(const std::string& name);
    /// One frame that took `realSeconds`.
    void Frame(float realSeconds) { loop_->Frame(realSeconds); }
    void Frames(int count, float realSeconds) { loop_->Frames(count, realSeconds); }
    /// The game going to the background (true) or coming back: the scene hears it, the sound
    /// pauses, and going away saves.
    void Pause(bool paused);
    /// Ends the run (see above); nothing once closed.
    void Close();

    bool isOpen() const { return open_; }
    Scene& scene() { return *scene_; }
    PhysicsWorld& physics() { return *physics_; }
    /// The frame loop, whose `render` the app sets when it draws.
    FrameLoop& loop() { return *loop_; }

    /// Step 1 of Open, and the last of Close: the engine context fresh (with it the loads in flight,
    /// the sound calls kept, the save store's memory) and the template loader's trees forgotten.
    /// Tests that build no runtime start from it too (tests/EngineFixture.h).
    static void StartFresh();

private:
    bool open_ = false;
    std::optional<Scene> scene_;
    std::optional<PhysicsWorld> physics_;
    std::optional<FrameLoop> loop_;
};
