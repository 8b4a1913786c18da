#pragma once
// The small game scene of GameFixture with the long-lived managers cloned from their shipped
// templates, over recording backends: analytics kept in memory on a clock the test moves, a
// simulated ad network whose outcome the test picks, and a local social service. The frame loop
// delivers the services' notifications at the end of every frame, as the app does.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/GameFixture.h"
#include "platform/data/TemplateLoader.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalSocial.h"

class ServicesFixture : public GameFixture {
protected:
    static constexpr const char* DeviceId = "0123456789abcdef0123456789abcdef";

    void SetUp() override;

    /// Clones the shipped template `T` (its file under assets/templates) and returns its `T`.
    template <class T>
    T* Clone(const std::string& name) {
        return Instantiate(*TemplateLoader::Load(name))->GetComponent<T>();
    }
    /// Installs a simulated ad network that ends every ad as `script` says (ready after 3 frames).
    AdNetwork& UseAds(AdScript script);
    /// Frames until the ad network is ready (or `limit` frames have passed).
    void FramesUntilAdsReady(int limit = 10);

    /// The analytics events of one category ("progression", "resource", "ads"), oldest first.
    std::vector<nlohmann::json> Events(const std::string& category) const;

    LocalAnalytics* analytics = nullptr;
    LocalSocial* social = nullptr;
    AdNetwork* ads = nullptr;
    /// Milliseconds on the analytics timers' clock.
    int64_t clockMs = 0;
};
