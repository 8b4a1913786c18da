/*
 * Drives a cloned FacebookManager frame by frame against a local social service and follows two
 * paths: a start that succeeds, is reported once and ties the time scale to whether the game is
 * shown, and a start that fails and leaves the time scale alone. PlatformServices owns the
 * service; the social pointer only watches it.
 */
#include "platform/core/Time.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/PlatformServices.h"
#include "services/FacebookManager.h"
#include "services/ServicesFixture.h"

namespace {

class FacebookManagerTest : public ServicesFixture {};

TEST_F(FacebookManagerTest, StartsTheServiceReportsActivationOnceAndFreezesTheGameWhileCovered) {
    Clone<FacebookManager>("FacebookManager");
    EXPECT_EQ(social->activations(), 0) << "activation waits for the service to start";
    Frames(3);
    ASSERT_TRUE(social->IsInitialized());
    EXPECT_EQ(social->activations(), 1);

    social->SetGameShown(false);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    const double frozenAt = Time::time;
    Frames(5);
    EXPECT_EQ(Time::time, frozenAt) << "scaled time stands still behind the service's interface";

    social->SetGameShown(true);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(social->activations(), 1);
}

TEST_F(FacebookManagerTest, AServiceThatWillNotStartIsLoggedAndTheGameRunsOn) {
    LocalSocialOptions options;
    options.failInit = true;
    auto failing = std::make_unique<LocalSocial>(options);
    // The pointer is taken before the move empties the unique_ptr, and the failing service is
    // installed before the clone, so the manager starts against it.
    social = failing.get();
    PlatformServices::SetSocial(std::move(failing));
    LogCapture log;

    Clone<FacebookManager>("FacebookManager");
    Frames(3);

    EXPECT_EQ(log.Count("FACEBOOK DOES'T FacebookActiveted"), 1);
    EXPECT_EQ(social->activations(), 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
