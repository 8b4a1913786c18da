// Screen changes whose timing depends on the shown screen's outro.

#include <gtest/gtest.h>

#include "platform/ui/UIAnimation.h"
#include "ui/ScreenFixture.h"

TEST_F(ScreenChange, AScreenWithoutOutroIsReplacedAboutAFrameAfterTheTemplateLoads) {
    auto framesUntil = [this](auto shown) {
        int frames = 0;
        while (frames < 120 && !shown()) {
            Frames(1);
            ++frames;
        }
        return frames;
    };
    // The menu's outro holds the change for its length.
    Request(UIPrefabNames::UIGamePlay);
    const int withOutro = framesUntil([] { return HudShown(); });
    Request(UIPrefabNames::MainMenu);
    framesUntil([] { return Menu() != nullptr; });
    Frames(2);

    Destroy(Menu()->GetComponent<UIAnimation>());
    Frames(1);
    ASSERT_EQ(Menu()->GetComponent<UIAnimation>(), nullptr);
    Request(UIPrefabNames::UIGamePlay);
    const int withoutOutro = framesUntil([] { return HudShown(); });
    // Two frames for the asynchronous load, one for the wait of 0, one to install.
    EXPECT_LE(withoutOutro, 4);
    EXPECT_GT(withOutro, withoutOutro + 10);
}
