/*
 * Keeps one ad, one analytics and one social backend in the engine context and hands them out by
 * reference. Start builds the configured set, replacing whatever was installed before it. An
 * accessor that finds its slot empty fills it with a default backend, so callers never get null.
 * The references last only until Start, Stop or a setter replaces that backend.
 */
#include "platform/sdk/PlatformServices.h"

#include "platform/core/EngineContext.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Browser.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalSocial.h"
#include "platform/sdk/SystemInfo.h"

namespace {

struct Backends {
    std::unique_ptr<IAdNetwork> ads;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<ISocial> social;
};

// Run state: a fresh run (EngineContext::Reset) starts without backends.
Backends& State() {
    return EngineContext::Part<Backends>();
}

}  // namespace

void PlatformServices::Start(const ServicesOptions& options) {
    Backends& backends = State();
    AdNetworkOptions adOptions;
    adOptions.script = options.adScript;
    backends.ads = std::make_unique<AdNetwork>(std::move(adOptions));
    // An empty folder must give an empty path: joined to the file name, it would put the log in
    // the working directory.
    const std::filesystem::path analyticsFile =
        options.prefsDir.empty() ? std::filesystem::path() : options.prefsDir / LocalAnalytics::kFileName;
    // One clock serves both timers and event times, so durations and timestamps agree in a
    // replayed session.
    backends.analytics =
        std::make_unique<LocalAnalytics>(analyticsFile, options.analyticsClock, options.analyticsClock);
    backends.social = std::make_unique<LocalSocial>();
    Browser::SetMode(options.headless ? Browser::Mode::Record : Browser::Mode::System);
    Haptics::Open(!options.headless);
    SystemInfo::Open(options.prefsDir);
}

// Goes through the accessors, so a Tick before Start creates the default backends.
void PlatformServices::Tick(float realSeconds) {
    Ads().Tick(realSeconds);
    Social().Tick();
}

// The slots become empty, so an accessor called later builds a new default backend.
void PlatformServices::Stop() {
    Backends& backends = State();
    backends.ads.reset();
    backends.analytics.reset();
    backends.social.reset();
    Haptics::Close();
}

IAdNetwork& PlatformServices::Ads() {
    auto& ads = State().ads;
    if (!ads) ads = std::make_unique<AdNetwork>();
    return *ads;
}

IAnalytics& PlatformServices::Analytics() {
    auto& analytics = State().analytics;
    if (!analytics) analytics = std::make_unique<LocalAnalytics>();
    return *analytics;
}

ISocial& PlatformServices::Social() {
    auto& social = State().social;
    if (!social) social = std::make_unique<LocalSocial>();
    return *social;
}

// Destroys the backend held before; passing null makes the next Ads() call build the default one.
void PlatformServices::SetAds(std::unique_ptr<IAdNetwork> ads) {
    State().ads = std::move(ads);
}

void PlatformServices::SetAnalytics(std::unique_ptr<IAnalytics> analytics) {
    State().analytics = std::move(analytics);
}

void PlatformServices::SetSocial(std::unique_ptr<ISocial> social) {
    State().social = std::move(social);
}
