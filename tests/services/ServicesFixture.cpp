/*
 * Sets up the recording backends for the service tests: PlatformServices takes ownership of each
 * one, and the fixture keeps a plain pointer for the test to read, taken before the move empties
 * the unique_ptr.
 */
#include "services/ServicesFixture.h"

#include <memory>

#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"

void ServicesFixture::SetUp() {
    GameFixture::SetUp();
    SystemInfo::deviceUniqueIdentifier = DeviceId;
    // The lambda reads clockMs at each call, so a test moves analytics time just by changing that
    // field.
    auto recorder = std::make_unique<LocalAnalytics>(std::filesystem::path(), [this] { return clockMs; });
    analytics = recorder.get();
    PlatformServices::SetAnalytics(std::move(recorder));
    auto localSocial = std::make_unique<LocalSocial>();
    social = localSocial.get();
    PlatformServices::SetSocial(std::move(localSocial));
    UseAds(AdScript::Finish);
}

AdNetwork& ServicesFixture::UseAds(AdScript script) {
    AdNetworkOptions options;
    options.script = script;
    options.videoSeconds = 0.2f;
    auto network = std::make_unique<AdNetwork>(options);
    ads = network.get();
    PlatformServices::SetAds(std::move(network));
    return *ads;
}

// Reaching the limit is not a failure here; the caller has to check readiness itself.
void ServicesFixture::FramesUntilAdsReady(int limit) {
    for (int i = 0; i < limit && !ads->IsReady("rewardedVideo"); ++i)
        Frames(1);
}

std::vector<nlohmann::json> ServicesFixture::Events(const std::string& category) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& event : analytics->events()) {
        if (event.value("category", "") == category) found.push_back(event);
    }
    return found;
}
