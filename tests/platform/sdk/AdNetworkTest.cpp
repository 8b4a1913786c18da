/*
 * Drives an AdNetwork through a real frame loop and checks what its listener hears, on which frame
 * and in which order. Each test wires the network's Tick to the end of the frame, initializes it,
 * lets it become ready and then asks for an ad or a banner. Time moves just by running frames, so
 * nothing here waits on a clock. The recording listener keeps the notifications in order of
 * arrival, and the tests read that list together with the network's own overlay and banner state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Application.h"
#include "platform/core/Core.h"
#include "platform/sdk/AdNetwork.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Records every notification with the frame it arrived on.
class RecordingListener : public IAdListener {
public:
    // The detail is the placement, or the message for an error.
    struct Heard {
        std::string what;
        std::string detail;
        long frame;
        bool onMainThread;
    };

    void OnAdsReady(const std::string& placement) override { Hear("ready", placement); }
    void OnAdsDidError(const std::string& message) override { Hear("error", message); }
    void OnAdsDidStart(const std::string& placement) override { Hear("start", placement); }
    // The result is stored before the entry is added, and both happen in one call, so a test that
    // sees a result can count on finding a "finish" entry.
    void OnAdsDidFinish(const std::string& placement, ShowResult r) override {
        result = r;
        Hear("finish", placement);
    }

    std::vector<std::string> Sequence() const {
        std::vector<std::string> kinds;
        for (const Heard& h : heard)
            kinds.push_back(h.what);
        return kinds;
    }
    // Searches from the newest entry back and gives null when there is none. The pointer leads
    // into `heard`, so it must not be used after further frames, which may add entries and move
    // the storage.
    const Heard* Last(const std::string& what) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->what == what) return &*it;
        }
        return nullptr;
    }

    std::vector<Heard> heard;
    std::optional<ShowResult> result;

private:
    void Hear(std::string what, std::string detail) {
        heard.push_back({std::move(what), std::move(detail), Time::frameCount,
                         std::this_thread::get_id() == mainThread_});
    }
    // Taken when the listener is built, so the thread running the test is the one that counts as
    // main.
    std::thread::id mainThread_ = std::this_thread::get_id();
};

/// A scene whose frames tick the network at the end of each frame, as the game does.
class AdNetworkTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the scene and the loop and outlives both.
    FreshEngine engine_;

    // The callback keeps a reference to a network that is local to the test. No frame may run once
    // that network is gone; a test with several networks wires each one before its first frame.
    void Wire(AdNetwork& network) {
        loop_.endOfFrame = [&network] { network.Tick(Time::unscaledDeltaTime); };
    }
    // The condition is tested before each frame, so none runs if it already holds. Reaching the
    // limit is not reported, so callers check the outcome themselves.
    void FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            loop_.Frame(kFrame);
    }

    Scene scene_;
    FrameLoop loop_{scene_};
};

struct ScriptCase {
    AdScript script;
    std::vector<std::string> heard;
    ShowResult result;
};

// An unready placement gives an error and a failed finish without ever starting, while a failing
// ad does start first. Either way exactly one finish follows each Show.
TEST_F(AdNetworkTest, EachScriptEndsTheAdThroughTheListenerOnALaterFrame) {
    const std::vector<ScriptCase> cases = {
        {AdScript::Finish, {"start", "finish"}, ShowResult::Finished},
        {AdScript::Skip, {"start", "finish"}, ShowResult::Skipped},
        {AdScript::Fail, {"start", "error", "finish"}, ShowResult::Failed},
        {AdScript::Unready, {"error", "finish"}, ShowResult::Failed},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.script));
        AdNetworkOptions options;
        options.script = c.script;
        options.videoSeconds = 2.0f;
        AdNetwork network(options);
        RecordingListener listener;
        network.AddListener(&listener);
        Wire(network);
        network.Initialize("game-1", false);
        loop_.Frames(5, kFrame);
        EXPECT_EQ(network.IsReady("rewardedVideo"), c.script != AdScript::Unready);

        const long shownOn = Time::frameCount;
        const double shownAt = Time::unscaledTime;
        network.Show("rewardedVideo");
        EXPECT_TRUE(listener.heard.empty()) << "nothing is heard inside Show";
        // 600 frames at 1/60 s are 10 seconds, ample for the 2 second video, and they stop the
        // loop if no finish ever comes.
        FramesUntil([&] { return listener.result.has_value(); }, 600);

        EXPECT_EQ(listener.Sequence(), c.heard);
        ASSERT_TRUE(listener.result.has_value());
        EXPECT_EQ(*listener.result, c.result);
        const RecordingListener::Heard* finish = listener.Last("finish");
        EXPECT_GT(finish->frame, shownOn);
        EXPECT_TRUE(finish->onMainThread);
        EXPECT_EQ(finish->detail, "rewardedVideo");
        const double ranFor = Time::unscaledTime - shownAt;
        if (c.result == ShowResult::Finished) {
            // The millisecond of slack covers the rounding in adding up 120 frame times.
            EXPECT_GE(ranFor, 2.0 - 1e-3) << "a finished ad ran its length";
        }
        if (c.result == ShowResult::Skipped) {
            EXPECT_LT(ranFor, 2.0) << "a skipped ad was closed early";
        }
        EXPECT_EQ(network.overlay(), nullptr);
        loop_.Frames(3, kFrame);
        EXPECT_EQ(listener.Sequence(), c.heard) << "one finish per Show, nothing after it";
    }
}

// Ready state and its announcement are a frame apart: IsReady turns true on frame 3, and the
// listener hears of both placements, in the order configured, on frame 4.
TEST_F(AdNetworkTest, ReadinessIsAnnouncedForTheConfiguredPlacementsAFewFramesAfterInitialize) {
    AdNetworkOptions options;
    options.readyFrames = 3;
    options.placements = {"rewardedVideo", "banner"};
    AdNetwork network(options);
    RecordingListener listener;
    network.AddListener(&listener);
    Wire(network);
    network.Initialize("game-1", true);
    EXPECT_FALSE(network.IsReady("rewardedVideo"));
    FramesUntil([&] { return network.IsReady("rewardedVideo"); }, 10);
    EXPECT_EQ(Time::frameCount, 3);
    EXPECT_TRUE(listener.heard.empty()) << "announced on the frame after";
    loop_.Frame(kFrame);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].detail, "rewardedVideo");
    EXPECT_EQ(listener.heard[1].detail, "banner");
}

TEST_F(AdNetworkTest, ThePlayerClosingTheOverlayEarlySkipsTheAd) {
    Screen::width = 720;
    Screen::height = 1280;
    AdNetworkOptions options;
    options.readyFrames = 1;
    AdNetwork network(options);
    RecordingListener listener;
    network.AddListener(&listener);
    Wire(network);
    network.Initialize("game-1", false);
    loop_.Frame(kFrame);
    network.Show("rewardedVideo");
    loop_.Frames(50, kFrame);
    AdOverlay* overlay = network.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->countdown(), 5);

    // The middle of the 720 by 1280 screen, away from the close button.
    overlay->PointerDown({360.0f, 640.0f}, Screen::width, Screen::height);
    loop_.Frames(2, kFrame);
    EXPECT_FALSE(listener.result.has_value()) << "a press beside the close button does not close the ad";

    const OverlayRect close = AdOverlay::CloseButton(Screen::width, Screen::height);
    // The overlay is fetched again because the network drops it when an ad ends, and the button's
    // centre is worked out from the same rectangle the overlay offers for this screen size.
    network.overlay()->PointerDown({close.x + close.width / 2, close.y + close.height / 2}, Screen::width,
                                   Screen::height);
    loop_.Frames(2, kFrame);
    ASSERT_TRUE(listener.result.has_value());
    EXPECT_EQ(*listener.result, ShowResult::Skipped);
}

TEST_F(AdNetworkTest, BannerShowsAsAStripOnlyOnceReady) {
    Screen::height = 1280;
    AdNetworkOptions options;
    options.readyFrames = 2;
    AdNetwork network(options);
    RecordingListener listener;
    network.AddListener(&listener);
    Wire(network);
    network.Initialize("game-1", false);
    // Set before the first request and not repeated, so the position has to outlast the request
    // that is turned down.
    network.SetBannerPosition(BannerPosition::TopCenter);
    network.ShowBanner("banner");
    EXPECT_FALSE(network.banner().visible);
    // Three frames pass the two needed for readiness; the early request has by then brought one
    // error and nothing else.
    loop_.Frames(3, kFrame);
    EXPECT_EQ(listener.Sequence(), std::vector<std::string>{"error"});

    network.ShowBanner("banner");
    EXPECT_TRUE(network.banner().visible);
    EXPECT_EQ(network.banner().position, BannerPosition::TopCenter);
    EXPECT_EQ(network.banner().heightPixels, 100);
    network.HideBanner();
    EXPECT_FALSE(network.banner().visible);
    EXPECT_EQ(network.banner().heightPixels, 0);
}

}  // namespace
