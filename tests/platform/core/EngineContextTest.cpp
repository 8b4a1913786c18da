/*
 * Disturbs the state of several engine modules, resets the engine context and checks that each
 * value is back at its default. It also covers the record of what was reported once and the random
 * stream, whose draws are compared before and after a reset.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Core.h"
#include "platform/data/DesignerCheck.h"
#include "platform/render/RenderSettings.h"

TEST(EngineContext, ResetPutsEveryModulesStateBackAndForgetsWhatWasLoggedOnce) {
    FreshEngine engine;
    Time::timeScale = 0.0f;
    Time::frameCount = 12;
    Screen::width = 2048;
    Input::Feed({PointerAction::Down, {5.0f, 6.0f}});
    Input::BeginFrame();
    RenderSettings::fog = false;
    DesignerCheck::Fail("a broken level");
    Random::InitState(99);
    // Kept to show at the end that seed 99 gives the same first draw again after a reset.
    const int afterSeed = Random::Range(0, 1000000);
    EXPECT_TRUE(EngineContext::Get().FirstTime("oddity"));
    EXPECT_FALSE(EngineContext::Get().FirstTime("oddity"));

    EngineContext::Get().Reset();

    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Screen::width, 720);
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vector2(0.0f));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_TRUE(DesignerCheck::failures().empty());
    EXPECT_TRUE(EngineContext::Get().FirstTime("oddity"));
    // The random stream starts over from its default seed, not from where the test left it.
    const int fresh = Random::Range(0, 1000000);
    EngineContext::Get().Reset();
    EXPECT_EQ(Random::Range(0, 1000000), fresh);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), afterSeed);
}
