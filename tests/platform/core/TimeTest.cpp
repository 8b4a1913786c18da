/*
 * Feeds frames of chosen real lengths and time scales to the loop and checks the delta times, the
 * running totals and the frame count. The cases share one loop, so the totals build up from one
 * case to the next.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"

TEST(FrameTime, DeltaFollowsTimeScaleAndALongFrameIsClamped) {
    FreshEngine engine;
    Scene scene;
    FrameLoop loop(scene);
    struct Case {
        float realSeconds;
        float timeScale;
        float deltaTime;
        float unscaledDeltaTime;
    };
    // The real time is limited to 1/3 s before scaling: 1 s at scale 2 gives 1/3 unscaled and 2/3
    // scaled. A negative length counts as zero.
    const Case cases[] = {
        {0.1f, 1.0f, 0.1f, 0.1f},
        {0.1f, 0.5f, 0.05f, 0.1f},
        {0.1f, 0.0f, 0.0f, 0.1f},
        {1.0f, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f},
        {1.0f, 2.0f, 2.0f / 3.0f, 1.0f / 3.0f},
        {-0.1f, 1.0f, 0.0f, 0.0f},
    };
    double time = 0.0;
    double unscaledTime = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.realSeconds << " x" << c.timeScale);
        Time::timeScale = c.timeScale;
        loop.Frame(c.realSeconds);
        EXPECT_FLOAT_EQ(Time::deltaTime, c.deltaTime);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.unscaledDeltaTime);
        time += c.deltaTime;
        unscaledTime += c.unscaledDeltaTime;
    }
    EXPECT_NEAR(Time::time, time, 1e-6);
    EXPECT_NEAR(Time::unscaledTime, unscaledTime, 1e-6);
    // Frames with a zero delta are counted too.
    EXPECT_EQ(Time::frameCount, static_cast<long>(std::size(cases)));
}
