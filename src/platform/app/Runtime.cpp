#include "platform/app/Runtime.h"

#include <spdlog/spdlog.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/GameFolders.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateLoader.h"
#include "platform/render/Font.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/ui/AdOverlayView.h"
#include "platform/ui/UIEventSystem.h"

void Runtime::StartFresh() {
    // The loader's trees are a cache outside the context, of the build's own designer data.
    TemplateLoader::Clear();
    TemplateLoader::SetAssetsRoot(GameFolders::Assets().string());
    EngineContext::Get().Reset();
}

bool Runtime::Open(const RuntimeOptions& options) {
    Close();
    StartFresh();
    if (options.seed) Random::InitState(*options.seed);
    open_ = true;

    PrefsStore::Open(options.prefsDir);

    if (!options.assets.empty()) {
        TemplateLoader::SetAssetsRoot(options.assets);
        MaterialLibrary::SetDirectory(options.assets + "/materials");
    }
    Renderer::InstallAssetLoaders();
    // Text is laid out from the first frame, drawn or not: the atlas bakes while the rest starts.
    Font::PreloadDefault();

    if (options.beforeSound && !options.beforeSound()) {
        Close();
        return false;
    }
    Application::requestedQuality = options.quality;
    if (options.quality >= 0) Application::qualityLevel = options.quality;

    AudioSystem::Open(options.offscreen);
    AudioSystem::SetMuted(options.mute);
    SystemInfo::runLanguage = options.language;
    ServicesOptions services;
    services.headless = options.offscreen;
    services.adScript = options.ads;
    // A game that does not hold the data folder keeps its device id and analytics in memory too.
    if (PrefsStore::SavesToDir()) services.prefsDir = PrefsStore::Instance().Dir();
    services.analyticsClock = options.analyticsClock;
    PlatformServices::Start(services);

    scene_.emplace();
    physics_.emplace();
    loop_.emplace(*scene_);
    loop_->physicsStep = [this](float dt) { physics_->Step(dt); };
    loop_->routeInput = [] { UIEventSystem::Route(); };
    loop_->endOfFrame = [] {
        Resources::Tick();
        PlatformServices::Tick(Time::unscaledDeltaTime);
        PrefsStore::Tick();
    };
    return true;
}

void Runtime::LoadScene(const std::string& name) {
    ::LoadScene(name, *scene_);
    // The simulated ads show over every screen, and stay through scene loads.
    GameObject* adOverlay = scene_->CreateGameObject("AdOverlay");
    adOverlay->AddComponent<AdOverlayView>();
    scene_->DontDestroyOnLoad(adOverlay);
}

void Runtime::Pause(bool paused) {
    spdlog::info(paused ? "app: paused" : "app: resumed");
    scene_->SendApplicationPause(paused);
    AudioSystem::SetPaused(paused);
    if (paused) PrefsStore::FlushNow();
}

void Runtime::Close() {
    if (!open_) return;
    open_ = false;
    loop_.reset();
    physics_.reset();
    scene_.reset();
    PrefsStore::FlushNow();
    PlatformServices::Stop();
#ifdef __EMSCRIPTEN__
    // A browser page outlives its game loop: its sound is only paused (closing the page's audio while
    // the browser is still resuming it is an error), and what the game saved stays readable to the page.
    AudioSystem::SetPaused(true);
#else
    AudioSystem::Close();
    StartFresh();
#endif
}
