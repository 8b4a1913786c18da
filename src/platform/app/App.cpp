#include "platform/app/App.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/app/FrameJitter.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/Host.h"
#include "platform/app/MainLoop.h"
#include "platform/app/PageLifecycle.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/ReplayOptions.h"
#include "platform/app/ScriptedInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsDump.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Font.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Renderer.h"
#include "platform/replay/SessionPlayer.h"
#include "platform/replay/SessionRecorder.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/AdOverlayView.h"
#include "platform/ui/UIBatch.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRenderer.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t sequencesAsked = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// SIGUSR1 asks for the debug listing of running sequences after the current frame.
void OnListSequences(int) {
    sequencesAsked = 1;
}

using Clock = std::chrono::steady_clock;

// Real seconds since the previous call.
class FrameTimer {
public:
    float Lap() {
        const auto now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return seconds;
    }
    // Sleeps so that frames come no faster than the target rate.
    void Pace(int targetFrameRate) {
        if (targetFrameRate <= 0) return;
        const auto frame = std::chrono::duration<double>(1.0 / targetFrameRate);
        const auto due = last_ + std::chrono::duration_cast<Clock::duration>(frame);
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }

private:
    Clock::time_point last_ = Clock::now();
};

// Unix milliseconds from `start` on the frame clock: the same in a session and in its replay.
std::function<int64_t()> SessionClock(int64_t start) {
    return [start] { return start + std::llround(Time::unscaledTime * 1000.0); };
}

// Prints the designer-data failures found while the scene started, each naming its file and JSON
// path; true when there were none.
bool ReportDesignerFailures() {
    for (const std::string& failure : DesignerCheck::failures())
        std::fprintf(stderr, "ringroll: %s\n", failure.c_str());
    return DesignerCheck::failures().empty();
}

void LogFirstPresent(Clock::time_point processStart) {
    spdlog::debug("first frame presented {:.0f} ms after start",
                  std::chrono::duration<double, std::milli>(Clock::now() - processStart).count());
}

// Collects the UI of `scene` into `ui`; true when it covers the whole screen.
bool CollectUi(Scene& scene, UIBatch& ui) {
    ui.Clear();
    UIRenderer::Collect(scene, ui);
    return ui.CoversScreen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

// Draws what `build` puts in a scene of its own and presents it, if it covers the whole screen
// (nothing is drawn beneath it yet); false when it is not shown. A fault in its designer data is
// met again, and reported, as the scene loads.
bool PresentCover(const std::function<void(Scene&)>& build, Host& host, UIBatch& ui) {
    Scene cover;
    try {
        build(cover);
    } catch (const DataError&) {
        return false;
    }
    if (!CollectUi(cover, ui)) return false;
    UIRenderer::Render(ui);
    host.Present();
    return true;
}

// Whatever way the run ends, progress is saved and the services close.
struct Shutdown {
    ~Shutdown() {
        PrefsStore::FlushNow();
        PlatformServices::Stop();
        AudioSystem::Close();
    }
};

// What the frames use, on the heap: in a browser they run after Run has returned (MainLoop), so
// nothing they touch may live on its stack. The members are made in this order while the game
// starts and go in the reverse order: the scene before the services, the window last.
struct RunningGame {
    SessionPlayer player;
    ScriptedInput script;
    SessionRecorder recorder;
    Host host;
    std::optional<Shutdown> shutdown;
    std::optional<Scene> scene;
    std::optional<PhysicsWorld> physics;
    std::optional<FrameLoop> loop;
    /// The game going to the background or coming back (true = paused).
    std::function<void(bool)> pause;
    FrameTimer timer;
    /// Random frame times instead of real ones (--frame-jitter).
    std::optional<FrameJitter> jitter;
    /// The UI of the frame being drawn, and whether the last frame's covered the whole screen.
    UIBatch ui;
    /// Whether the frame being run is drawn (MainLoop leaves out pictures nobody would see).
    bool drawThisFrame = true;
    bool coveredBefore = false;
    /// The cover was presented before the scene loaded: the first frame presented.
    bool coverPresented = false;
    bool screenshotTaken = false;
    int exitCode = 0;
};

}  // namespace

int App::Run(int argc, const char* const* argv) {
    const auto processStart = ProcessClock::Start();
    // The run owns the engine's state and starts it fresh.
    EngineContext::Get().Reset();
    // Logs go to stderr so that stdout carries only results (the autopilot's lines).
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
    // SPDLOG_LEVEL=debug shows the start-up timing and other detail.
    spdlog::cfg::load_env_levels();
    const ParseResult parsed = ParseCommandLine(argc, argv, options_);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    const AppOptions& o = options_;
    const auto game = std::make_shared<RunningGame>();
    SessionPlayer& player = game->player;
    const bool replaying = !o.replayFile.empty();
    if (replaying) {
        std::string error;
        if (!player.Load(o.replayFile, error)) {
            std::fprintf(stderr, "ringroll: --replay: %s\n", error.c_str());
            return 2;
        }
        ApplyReplayHeader(player.header(), options_);
    }
    if (o.seed) Random::InitState(*o.seed);
    ScriptedInput& script = game->script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script.Load(o.inputFile, error)) {
            std::fprintf(stderr, "ringroll: --input: %s\n", error.c_str());
            return 2;
        }
    }

    if (o.dumpPrefs) {
        std::printf("%s\n", DumpPrefs(PrefsStore::DirOrDefault(o.prefsDir)).c_str());
        return 0;
    }
    SessionRecorder& recorder = game->recorder;
    if (!o.recordFile.empty()) {
        std::string error;
        if (!recorder.Open(o.recordFile, PrefsStore::DirOrDefault(o.prefsDir), error)) {
            std::fprintf(stderr, "ringroll: --record: %s\n", error.c_str());
            return 2;
        }
        const std::filesystem::path dir = PrefsStore::DirOrDefault(o.prefsDir);
        if (!dir.empty()) recorder.KeepStartFiles(dir);
    }
    if (replaying) {
        std::string error;
        if (!player.PrepareFolder(o.prefsDir, error)) {
            std::fprintf(stderr, "ringroll: --replay: %s\n", error.c_str());
            return 2;
        }
    }
    PrefsStore::Open(o.prefsDir);
    // The linked GL programs are kept beside the player's data, so that later starts compile none.
    if (PrefsStore::SavesToDir()) ProgramCache::SetDirectory(PrefsStore::Instance().Dir() / "programs");
    // Text is laid out from the first frame, drawn or not: the atlas bakes while the rest starts.
    Font::PreloadDefault();

    Host& host = game->host;
    const bool drawing = !o.noRender;
    if (drawing) {
        HostOptions hostOptions;
        hostOptions.headless = o.headless;
        hostOptions.width = o.window.width;
        hostOptions.height = o.window.height;
        hostOptions.fullscreen = o.fullscreen;
        hostOptions.vsync = o.vsync;
        std::string error;
        if (!host.Open(hostOptions, error)) {
            std::fprintf(stderr, "ringroll: %s\n", error.c_str());
            return 1;
        }
    } else {
        Screen::width = o.window.width;
        Screen::height = o.window.height;
    }
    Screen::reportedWidth = o.screen ? o.screen->width : Screen::width;
    Screen::reportedHeight = o.screen ? o.screen->height : Screen::height;
    Application::requestedQuality = o.quality;
    if (o.quality >= 0) Application::qualityLevel = o.quality;
    if (!o.assets.empty()) {
        TemplateLoader::SetAssetsRoot(o.assets);
        MaterialLibrary::SetDirectory(o.assets + "/materials");
    }
    Renderer::InstallAssetLoaders();
    // The first frame's cover shows before the sound, the services, the scene and the managers start,
    // which the player would otherwise wait for in front of an empty window.
    if (drawing && buildCover && MainLoop::ShowsFramesBeforeRun()) {
        game->coverPresented = PresentCover(buildCover, host, game->ui);
        if (game->coverPresented) LogFirstPresent(processStart);
    }
    const bool offscreen = o.headless || o.noRender;
    AudioSystem::Open(offscreen);
    AudioSystem::SetMuted(o.mute);
    ServicesOptions services;
    services.headless = offscreen;
    services.adScript = ParseAdScript(o.ads).value_or(AdScript::Finish);
    // A game that does not hold the data folder keeps its device id and analytics in memory too.
    if (PrefsStore::SavesToDir()) services.prefsDir = PrefsStore::Instance().Dir();
    const int64_t sessionStart = replaying ? player.header().startTime : LocalAnalytics::UnixMilliseconds();
    if (replaying || recorder.IsOpen()) services.analyticsClock = SessionClock(sessionStart);
    PlatformServices::Start(services);
    if (replaying) player.ApplyDeviceFacts();
    if (recorder.IsOpen())
        recorder.Begin(ReplayHeaderOf(o, {Screen::width, Screen::height},
                                      {Screen::reportedWidth, Screen::reportedHeight}, sessionStart));
    game->shutdown.emplace();
    InstallInterruptingHandler(SIGINT, OnInterrupt);
    InstallInterruptingHandler(SIGTERM, OnInterrupt);
#ifdef SIGUSR1
    std::signal(SIGUSR1, OnListSequences);
#endif

    Scene& scene = game->scene.emplace();
    PhysicsWorld& physics = game->physics.emplace();
    FrameLoop& loop = game->loop.emplace(scene);
    loop.physicsStep = [&physics](float dt) { physics.Step(dt); };
    loop.routeInput = [] { UIEventSystem::Route(); };
    if (drawing) {
        loop.render = [&running = *game] {
            if (!running.drawThisFrame) return;
            Scene& scene = *running.scene;
            UIBatch& ui = running.ui;
            // The UI is collected first. The first frame of a cover over the whole screen (the loading
            // overlay as the game starts) leaves out the 3D scene beneath it and shows soonest; the
            // frames behind the cover after it draw the scene, which compiles its programs and uploads
            // its meshes before it shows.
            const bool covered = CollectUi(scene, ui);
            if (!covered || running.coveredBefore) Renderer::Render(scene);
            running.coveredBefore = covered;
            UIRenderer::Render(ui);
        };
    }
    loop.endOfFrame = [] {
        Resources::Tick();
        PlatformServices::Tick(Time::unscaledDeltaTime);
        PrefsStore::Tick();
    };
    game->pause = [&scene](bool paused) {
        spdlog::info(paused ? "app: paused" : "app: resumed");
        scene.SendApplicationPause(paused);
        AudioSystem::SetPaused(paused);
        if (paused) PrefsStore::FlushNow();
    };
    // A replay pauses where the session did, not when its own window loses focus.
    if (!replaying) {
        host.onPause = [&recorder, &pause = game->pause](bool paused) {
            if (recorder.IsOpen()) recorder.Paused(paused);
            pause(paused);
        };
    }
    host.onWillEnterBackground = [] { PrefsStore::FlushNow(); };
    PageLifecycle::Listen([&host](bool paused) { host.SetPaused(paused); });

    if (beforeSceneLoad) beforeSceneLoad();
    try {
        LoadScene(o.scene, scene);
    } catch (const DataError& e) {
        std::fprintf(stderr, "ringroll: %s\n", e.what());
        return 1;
    }
    if (!ReportDesignerFailures()) return 1;
    GameObject* adOverlay = scene.CreateGameObject("AdOverlay");
    adOverlay->AddComponent<AdOverlayView>();
    scene.DontDestroyOnLoad(adOverlay);
    if (onSceneLoaded) onSceneLoaded(scene);

    game->timer = FrameTimer();
    if (o.frameJitter) game->jitter.emplace(*o.frameJitter);
    game->screenshotTaken = o.screenshot.empty();
    // One frame of the game; false once the run is over.
    auto frame = [game, drawing, offscreen, replaying, processStart](bool draw) {
        const AppOptions& o = options();
        Host& host = game->host;
        Scene& scene = *game->scene;
        SessionPlayer& player = game->player;
        if (interrupted || Application::quitRequested) return false;
        if (drawing && !host.PumpEvents()) return false;
        if (replaying && player.finished()) return false;
        float dt = o.fixedDt      ? static_cast<float>(*o.fixedDt)
                   : game->jitter ? game->jitter->Next()
                                  : game->timer.Lap();
        game->script.FeedUntil(Time::unscaledTime + dt);
        if (replaying) dt = player.PlayFrame(game->pause);
        if (game->recorder.IsOpen())
            game->recorder.Frame(dt, {Screen::width, Screen::height},
                                 EngineContext::Part<InputState>().queued);
        game->drawThisFrame = draw;
        game->loop->Frame(dt);
        if (sequencesAsked) {
            sequencesAsked = 0;
            SequenceRunner::Of(scene).LogRunning();
        }
        if (Time::frameCount == 1 && !ReportDesignerFailures()) {
            game->exitCode = 1;
            return false;
        }
        const bool last = Application::quitRequested ||
                          (o.seconds && Time::unscaledTime + 1e-9 >= *o.seconds) ||
                          (replaying && player.finished());
        const bool shotDue = o.screenshotAt ? Time::unscaledTime + 1e-9 >= *o.screenshotAt : last;
        if (drawing && !game->screenshotTaken && shotDue) {
            std::string error;
            if (host.SaveScreenshot(o.screenshot, error)) {
                game->screenshotTaken = true;
            } else {
                spdlog::error("screenshot: {}", error);
                game->exitCode = 1;
                return false;
            }
        }
        if (drawing && draw) host.Present();
        if (Time::frameCount == 1) {
            if (!game->coverPresented) LogFirstPresent(processStart);
            // What the first frame did not need is checked behind it, and still refuses the start.
            DesignerCheck::RunDeferred();
            if (!ReportDesignerFailures()) {
                game->exitCode = 1;
                return false;
            }
            DesignerCheck::MarkStarted();
        }
        if (last) return false;
        // A headless replay runs as fast as it can, as a run with --fixed-dt or --frame-jitter does; a
        // browser paces the frames itself.
        if (!o.fixedDt && !game->jitter && !o.vsync && !(replaying && offscreen) &&
            !MainLoop::PacedByPlatform())
            game->timer.Pace(Application::targetFrameRate);
        return true;
    };
    auto finish = [game, processStart]() {
        // A screenshot asked for and never written is a failed run, not a quiet success.
        if (!game->screenshotTaken && game->exitCode == 0) {
            if (options().noRender)
                spdlog::error("screenshot {}: not taken: nothing is drawn with --no-render",
                              options().screenshot);
            else
                spdlog::error("screenshot {}: not taken: the run ended at {:.1f} s of game time",
                              options().screenshot, Time::unscaledTime);
            game->exitCode = 1;
        }
        spdlog::debug("ran {} frames, {:.1f} s of game time, in {:.2f} s", Time::frameCount,
                      Time::unscaledTime, std::chrono::duration<double>(Clock::now() - processStart).count());
        if (game->exitCode == 0) SequenceRunner::Of(*game->scene).LogRunning();
        // A recording cut short by a full disk cannot be replayed: the run reports the failure.
        game->recorder.Finish();
        if (!game->recorder.Whole()) game->exitCode = 1;
        PrefsStore::FlushNow();
    };
    // Frame times of their own run the frames as fast as they go, except where a screenshot is asked
    // for: it may be due on any frame, so every frame is drawn.
    MainLoop::Run(frame, finish, (o.fixedDt || o.frameJitter) && o.screenshot.empty());
    return game->exitCode;
}
