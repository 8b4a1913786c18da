/*
 * Plays one rewarded ad and closes it early, with the real AdNetwork behind PlatformServices and
 * an AdOverlayView in a scene. The loop's two hooks join the parts: routeInput hands fed pointer
 * events to the UI, and endOfFrame advances the services, and with them the ad, by unscaled time.
 * The outcome is read from a listener and from whether the Video object is active.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/IAdListener.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/AdOverlayView.h"
#include "platform/ui/UIEventSystem.h"

namespace {

struct ResultRecorder : IAdListener {
    std::vector<ShowResult> results;
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override {}
    void OnAdsDidFinish(const std::string&, ShowResult result) override { results.push_back(result); }
};

}  // namespace

TEST(AdOverlayView, ShowsTheVideoWhileItRunsAndItsCloseButtonSkipsIt) {
    FreshEngine engine;
    AdNetworkOptions options;
    // The test runs for well under a second after Show, so the video cannot end by itself and the
    // result has to come from the close button.
    options.videoSeconds = 5.0f;
    PlatformServices::SetAds(std::make_unique<AdNetwork>(options));
    IAdNetwork& ads = PlatformServices::Ads();
    ResultRecorder recorder;
    ads.AddListener(&recorder);
    ads.Initialize("test", true);

    Scene scene;
    FrameLoop loop(scene);
    loop.routeInput = [] { UIEventSystem::Route(); };
    loop.endOfFrame = [] { PlatformServices::Tick(Time::unscaledDeltaTime); };
    GameObject* view = scene.CreateGameObject("AdOverlay");
    view->AddComponent<AdOverlayView>();
    // Looked up through the view's transform, because scene.Find does not return the object while
    // it is hidden.
    GameObject* video = view->transform()->Find("Video")->gameObject();
    loop.Frames(5, 0.1f);
    ASSERT_TRUE(ads.IsReady("rewardedVideo"));
    EXPECT_EQ(scene.Find("AdOverlay/Video"), nullptr) << "hidden while no ad shows";

    ads.Show("rewardedVideo");
    loop.Frames(2, 0.1f);
    ASSERT_TRUE(video->activeInHierarchy());
    EXPECT_TRUE(recorder.results.empty());
    // A press anywhere on the video belongs to it, not to the game.
    Input::Feed({PointerAction::Down, {360.0f, 300.0f}});
    loop.Frame(0.1f);
    EXPECT_TRUE(Input::pointerOverUI);
    Input::Feed({PointerAction::Up, {360.0f, 300.0f}});
    loop.Frame(0.1f);

    // The target comes from the overlay's own layout function, so the press follows the button if
    // its place changes.
    const OverlayRect close = AdOverlay::CloseButton(Screen::width, Screen::height);
    const Vector2 onClose{close.x + close.width / 2, close.y + close.height / 2};
    Input::Feed({PointerAction::Down, onClose});
    loop.Frames(3, 0.1f);
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0], ShowResult::Skipped);
    EXPECT_FALSE(video->activeInHierarchy());
    // The recorder is a local, so it is taken off the listener list before it goes out of scope,
    // and while ads is still the installed network.
    ads.RemoveListener(&recorder);
    PlatformServices::SetAds(nullptr);
}
