/*
 * Checks that LocalSocial reports back from Tick, which the frame loop calls at the end of a
 * frame, and not from inside the call that caused the report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/sdk/LocalSocial.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LocalSocialTest : public ::testing::Test {
protected:
    FreshEngine engine_;
    // The lambda refers to a social object that dies before loop_, so Wire must be called again
    // before frames run with a new one.
    void Wire(LocalSocial& social) {
        loop_.endOfFrame = [&social] { social.Tick(); };
    }

    Scene scene_;
    FrameLoop loop_{scene_};
};

TEST_F(LocalSocialTest, InitCompletesOnALaterFrameWithTheOutcomeSet) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "succeeding");
        LocalSocial social({.initFrames = 2, .failInit = fails});
        Wire(social);
        loop_.Frame(kFrame);
        social.ActivateApp();  // before initialisation: ignored

        long completedOn = -1;
        bool initializedThen = false;
        const long calledOn = Time::frameCount;
        social.Init(
            [&] {
                completedOn = Time::frameCount;
                initializedThen = social.IsInitialized();
                if (social.IsInitialized()) social.ActivateApp();
            },
            [](bool) {});
        EXPECT_EQ(completedOn, -1) << "not inside Init";
        // Running past the expected frame lets a second completion show, as it would overwrite
        // completedOn.
        loop_.Frames(4, kFrame);

        EXPECT_EQ(completedOn, calledOn + 2);
        EXPECT_EQ(initializedThen, !fails);
        // The early ActivateApp must not count, which leaves the one made in the callback after a
        // successful start.
        EXPECT_EQ(social.activations(), fails ? 0 : 1);
    }
}

TEST_F(LocalSocialTest, TheServiceCoveringTheGameIsHeardOnTheNextTick) {
    LocalSocial social;
    Wire(social);
    std::vector<bool> heard;
    social.Init([] {}, [&heard](bool isGameShown) { heard.push_back(isGameShown); });
    social.SetGameShown(false);
    social.SetGameShown(true);
    EXPECT_TRUE(heard.empty());
    loop_.Frame(kFrame);
    // Both changes arrive in order; they are not merged into the last state.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
