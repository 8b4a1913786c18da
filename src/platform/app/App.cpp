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
#include "platform/app/Host.h"
#include "platform/app/Interrupt.h"
#include "platform/app/MainLoop.h"
#include "platform/app/PageLifecycle.h"
#include "platform/app/ReplayOptions.h"
#include "platform/app/Runtime.h"
#include "platform/app/ScriptedInput.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsDump.h"
#include "platform/data/PrefsStore.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Renderer.h"
#include "platform/replay/SessionPlayer.h"
#include "platform/replay/SessionRecorder.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/UIBatch.h"
#include "platform/ui/UIRenderer.h"

namespace {

volatile std::sig_atomic_t sequencesAsked = 0;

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

void SetUpLogging() {
    // Logs go to stderr so that stdout carries only results (the autopilot's lines).
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
    // SPDLOG_LEVEL=debug shows the start-up timing and other detail.
    spdlog::cfg::load_env_levels();
}

// What the frames use, on the heap: in a browser they run after Run has returned (MainLoop), so
// nothing they touch may live on its stack. The members are made in this order while the game
// starts and go in the reverse order: the run (scene, services, sound) before the window.
struct RunningGame {
    AppOptions o;
    Clock::time_point processStart;
    SessionPlayer player;
    ScriptedInput script;
    SessionRecorder recorder;
    Host host;
    Runtime runtime;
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

    ~RunningGame() { Interrupt::Uninstall(); }

    bool replaying() const { return !o.replayFile.empty(); }
    bool drawing() const { return !o.noRender; }
    bool offscreen() const { return o.headless || o.noRender; }

    /// Opens the files the command line names (a session to replay, scripted input, a recording);
    /// an exit code when the run ends here.
    std::optional<int> OpenSessionFiles(const CommandLineExtension& flags);
    /// Opens the run, with the window and the cover shown before the sound and the services start.
    bool Open(const std::function<void(Scene&)>& buildCover, const CommandLineExtension& flags);
    bool OpenHost(const std::function<void(Scene&)>& buildCover);
    /// Draws the scene and the UI, unless this frame is not drawn.
    void Render();
    /// Connects the window's pause and background notices to the run.
    void ConnectHost();
    /// One frame of the game; false once the run is over.
    bool Frame(bool draw);
    /// The checks and the work behind the first frame; false when the designer data refuses the start.
    bool AfterFirstFrame();
    /// Takes the screenshot when it is due; false when writing it failed.
    bool TakeScreenshotIfDue(bool last);
    void Finish();
};

std::optional<int> FailSessionFile(const char* flag, const std::string& error) {
    std::fprintf(stderr, "ringroll: %s: %s\n", flag, error.c_str());
    return 2;
}

std::optional<int> RunningGame::OpenSessionFiles(const CommandLineExtension& flags) {
    std::string error;
    if (replaying()) {
        if (!player.Load(o.replayFile, error)) return FailSessionFile("--replay", error);
        ApplyReplayHeader(player.header(), o);
        if (flags.replay) flags.replay(player.header());
    }
    if (!o.inputFile.empty() && !script.Load(o.inputFile, error)) return FailSessionFile("--input", error);
    if (o.dumpPrefs) {
        std::printf("%s\n", DumpPrefs(PrefsStore::DirOrDefault(o.prefsDir)).c_str());
        return 0;
    }
    if (!o.recordFile.empty()) {
        if (!recorder.Open(o.recordFile, PrefsStore::DirOrDefault(o.prefsDir), error))
            return FailSessionFile("--record", error);
        const std::filesystem::path dir = PrefsStore::DirOrDefault(o.prefsDir);
        if (!dir.empty()) recorder.KeepStartFiles(dir);
    }
    if (replaying() && !player.PrepareFolder(o.prefsDir, error)) return FailSessionFile("--replay", error);
    return std::nullopt;
}

bool RunningGame::OpenHost(const std::function<void(Scene&)>& buildCover) {
    // The linked GL programs are kept beside the player's data, so that later starts compile none.
    if (PrefsStore::SavesToDir()) ProgramCache::SetDirectory(PrefsStore::Instance().Dir() / "programs");
    if (drawing()) {
        HostOptions hostOptions;
        hostOptions.headless = o.headless;
        hostOptions.width = o.window.width;
        hostOptions.height = o.window.height;
        hostOptions.fullscreen = o.fullscreen;
        hostOptions.vsync = o.vsync;
        std::string error;
        if (!host.Open(hostOptions, error)) {
            std::fprintf(stderr, "ringroll: %s\n", error.c_str());
            return false;
        }
    } else {
        Screen::width = o.window.width;
        Screen::height = o.window.height;
    }
    Screen::reportedWidth = o.screen ? o.screen->width : Screen::width;
    Screen::reportedHeight = o.screen ? o.screen->height : Screen::height;
    // The first frame's cover shows before the sound, the services, the scene and the managers start,
    // which the player would otherwise wait for in front of an empty window.
    if (drawing() && buildCover && MainLoop::ShowsFramesBeforeRun()) {
        coverPresented = PresentCover(buildCover, host, ui);
        if (coverPresented) LogFirstPresent(processStart);
    }
    return true;
}

bool RunningGame::Open(const std::function<void(Scene&)>& buildCover, const CommandLineExtension& flags) {
    RuntimeOptions options;
    options.prefsDir = PrefsStore::DirOrDefault(o.prefsDir);
    options.assets = o.assets;
    options.offscreen = offscreen();
    options.mute = o.mute;
    options.language = o.language;
    options.seed = o.seed;
    options.quality = o.quality;
    options.ads = ParseAdScript(o.ads).value_or(AdScript::Finish);
    const int64_t sessionStart = replaying() ? player.header().startTime : LocalAnalytics::UnixMilliseconds();
    if (replaying() || recorder.IsOpen()) options.analyticsClock = SessionClock(sessionStart);
    options.beforeSound = [this, &buildCover] { return OpenHost(buildCover); };
    if (!runtime.Open(options)) return false;
    if (replaying()) player.ApplyDeviceFacts();
    if (recorder.IsOpen()) {
        ReplayHeader header = ReplayHeaderOf(o, {Screen::width, Screen::height},
                                             {Screen::reportedWidth, Screen::reportedHeight}, sessionStart);
        if (flags.record) flags.record(header);
        recorder.Begin(header);
    }
    if (drawing()) runtime.loop().render = [this] { Render(); };
    ConnectHost();
    return true;
}

void RunningGame::Render() {
    if (!drawThisFrame) return;
    Scene& scene = runtime.scene();
    // The UI is collected first. The first frame of a cover over the whole screen (the loading
    // overlay as the game starts) leaves out the 3D scene beneath it and shows soonest; the frames
    // behind the cover after it draw the scene, which compiles its programs and uploads its meshes
    // before it shows.
    const bool covered = CollectUi(scene, ui);
    if (!covered || coveredBefore) Renderer::Render(scene);
    coveredBefore = covered;
    UIRenderer::Render(ui);
}

void RunningGame::ConnectHost() {
    // A replay pauses where the session did, not when its own window loses focus.
    if (!replaying()) {
        host.onPause = [this](bool paused) {
            if (recorder.IsOpen()) recorder.Paused(paused);
            runtime.Pause(paused);
        };
    }
    host.onWillEnterBackground = [] { PrefsStore::FlushNow(); };
    PageLifecycle::Listen([this](bool paused) { host.SetPaused(paused); });
}

bool RunningGame::Frame(bool draw) {
    if (Interrupt::Requested() || Application::quitRequested) return false;
    if (drawing() && !host.PumpEvents()) return false;
    if (replaying() && player.finished()) return false;
    float dt = o.fixedDt ? static_cast<float>(*o.fixedDt) : jitter ? jitter->Next() : timer.Lap();
    script.FeedUntil(Time::unscaledTime + dt);
    if (replaying()) dt = player.PlayFrame([this](bool paused) { runtime.Pause(paused); });
    if (recorder.IsOpen())
        recorder.Frame(dt, {Screen::width, Screen::height}, EngineContext::Part<InputState>().queued);
    drawThisFrame = draw;
    runtime.Frame(dt);
    if (sequencesAsked) {
        sequencesAsked = 0;
        SequenceRunner::Of(runtime.scene()).LogRunning();
    }
    if (Time::frameCount == 1 && !ReportDesignerFailures()) {
        exitCode = 1;
        return false;
    }
    const bool last = Application::quitRequested || (o.seconds && Time::unscaledTime + 1e-9 >= *o.seconds) ||
                      (replaying() && player.finished());
    if (!TakeScreenshotIfDue(last)) return false;
    if (drawing() && draw) host.Present();
    if (Time::frameCount == 1 && !AfterFirstFrame()) return false;
    if (last) return false;
    // A headless replay runs as fast as it can, as a run with --fixed-dt or --frame-jitter does; a
    // browser paces the frames itself.
    if (!o.fixedDt && !jitter && !o.vsync && !(replaying() && offscreen()) && !MainLoop::PacedByPlatform())
        timer.Pace(Application::targetFrameRate);
    return true;
}

bool RunningGame::TakeScreenshotIfDue(bool last) {
    const bool due = o.screenshotAt ? Time::unscaledTime + 1e-9 >= *o.screenshotAt : last;
    if (!drawing() || screenshotTaken || !due) return true;
    std::string error;
    screenshotTaken = host.SaveScreenshot(o.screenshot, error);
    if (screenshotTaken) return true;
    spdlog::error("screenshot: {}", error);
    exitCode = 1;
    return false;
}

bool RunningGame::AfterFirstFrame() {
    if (!coverPresented) LogFirstPresent(processStart);
    // What the first frame did not need is checked behind it, and still refuses the start.
    DesignerCheck::RunDeferred();
    if (!ReportDesignerFailures()) {
        exitCode = 1;
        return false;
    }
    DesignerCheck::MarkStarted();
    return true;
}

void RunningGame::Finish() {
    // A screenshot asked for and never written is a failed run, not a quiet success.
    if (!screenshotTaken && exitCode == 0) {
        if (o.noRender)
            spdlog::error("screenshot {}: not taken: nothing is drawn with --no-render", o.screenshot);
        else
            spdlog::error("screenshot {}: not taken: the run ended at {:.1f} s of game time", o.screenshot,
                          Time::unscaledTime);
        exitCode = 1;
    }
    spdlog::debug("ran {} frames, {:.1f} s of game time, in {:.2f} s", Time::frameCount, Time::unscaledTime,
                  std::chrono::duration<double>(Clock::now() - processStart).count());
    if (exitCode == 0) SequenceRunner::Of(runtime.scene()).LogRunning();
    // A recording cut short by a full disk cannot be replayed: the run reports the failure.
    recorder.Finish();
    if (!recorder.Whole()) exitCode = 1;
    // Whatever way the run ends, progress is saved and the services close.
    runtime.Close();
}

}  // namespace

int App::Run(int argc, const char* const* argv) {
    const auto processStart = ProcessClock::Start();
    SetUpLogging();
    const ParseResult parsed = ParseCommandLine(argc, argv, options_, flags);
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    // The frames may outlive this call (MainLoop): they keep the options of their own.
    const auto game = std::make_shared<RunningGame>();
    game->o = options_;
    game->processStart = processStart;
    if (const std::optional<int> exit = game->OpenSessionFiles(flags)) return *exit;
    options_ = game->o;
    Interrupt::Install();
#ifdef SIGUSR1
    std::signal(SIGUSR1, OnListSequences);
#endif
    if (!game->Open(buildCover, flags)) return 1;
    if (beforeSceneLoad) beforeSceneLoad();
    try {
        game->runtime.LoadScene(options_.scene);
    } catch (const DataError& e) {
        std::fprintf(stderr, "ringroll: %s\n", e.what());
        return 1;
    }
    if (!ReportDesignerFailures()) return 1;
    if (onSceneLoaded) onSceneLoaded(game->runtime.scene());
    game->timer = FrameTimer();
    if (options_.frameJitter) game->jitter.emplace(*options_.frameJitter);
    game->screenshotTaken = options_.screenshot.empty();
    // Frame times of their own run the frames as fast as they go, except where a screenshot is asked
    // for: it may be due on any frame, so every frame is drawn.
    MainLoop::Run([game](bool draw) { return game->Frame(draw); }, [game] { game->Finish(); },
                  (options_.fixedDt || options_.frameJitter) && options_.screenshot.empty());
    return game->exitCode;
}
