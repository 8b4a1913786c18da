/*
 * Starts the platform services headless and checks that the ad script, the vibration counter and
 * the prefs folder given to Start all take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/Haptics.h"
#include "platform/sdk/IAdListener.h"
#include "platform/sdk/IAdNetwork.h"
#include "platform/sdk/IAnalytics.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sdk/TempDir.h"

namespace {

class FinishListener : public IAdListener {
public:
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override {}
    void OnAdsDidFinish(const std::string&, ShowResult r) override { result = r; }
    // Stays empty until an ad finishes, so a missing callback can be told from a failed show.
    std::optional<ShowResult> result;
};

TEST(PlatformServices, AHeadlessStartRecordsEverythingAndKeepsItsFilesInThePrefsDir) {
    TempDir prefs;
    // Start comes before the first use of Ads and Analytics, and Stop ends the test.
    PlatformServices::Start({.headless = true, .adScript = AdScript::Unready, .prefsDir = prefs.path()});
    FinishListener listener;
    PlatformServices::Ads().AddListener(&listener);
    PlatformServices::Ads().Initialize("game-1", false);
    PlatformServices::Analytics().Initialize();
    PlatformServices::Ads().Show("rewardedVideo");
    // The result has up to five ticks to arrive.
    for (int frame = 0; frame < 5; ++frame)
        PlatformServices::Tick(1.0f / 60.0f);
    // ASSERT guards the dereference on the next line.
    ASSERT_TRUE(listener.result.has_value());
    EXPECT_EQ(*listener.result, ShowResult::Failed) << "the --ads script reached the network";

    Haptics::Vibrate();
    EXPECT_EQ(Haptics::pulseCount(), 1);
    EXPECT_FALSE(Haptics::hasDevice());
    EXPECT_TRUE(std::filesystem::exists(prefs.path() / "analytics.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(prefs.path() / SystemInfo::kDeviceIdFile));
    // The network was given a pointer to a local variable, so it is removed before that variable
    // goes out of scope.
    PlatformServices::Ads().RemoveListener(&listener);
    PlatformServices::Stop();
}

}  // namespace
