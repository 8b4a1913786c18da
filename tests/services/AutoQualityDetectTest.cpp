/*
 * Checks how AutoQualityDetect picks a drawing resolution from the stored quality, screen width
 * and memory, and how the average frame rate moves the quality level. Some tests call a single
 * step directly, such as QualityChange or EvaluateAverage; another starts the adapting loop and
 * lets frames run through a whole interval. Inputs and results live largely in global settings, so
 * a test sets the inputs it depends on before the call and reads the results back from there.
 */
#include "platform/core/Application.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/TempAssets.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/SystemInfo.h"
#include "services/AutoQualityDetect.h"
#include "services/ServicesFixture.h"

namespace {

class AutoQualityDetectTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        StartGame();
        // The screen recorded at the first run: 2400 x 1080, a height-to-width ratio of 0.45.
        profile->ScreenWidth = 2400;
        profile->ScreenHeight = 1080;
        quality = Clone<AutoQualityDetect>("AutoQualityDetect");
    }
    // These settings are global and would otherwise carry over into later tests. The fixture's own
    // teardown comes last.
    void TearDown() override {
        RenderSettings::SetResolution(0, 0);
        QualitySettings::SetQualityLevel(QualitySettings::High);
        Application::targetFrameRate = 60;
        Screen::reportedWidth = 720;
        ServicesFixture::TearDown();
    }

    /// One evaluation of the loop after frame-rate samples of `fps` (none for a negative value).
    void EvaluateAfter(float fps) {
        // A negative value leaves the average untouched, whereas 0 would be taken as a real
        // sample.
        if (fps >= 0.0f) quality->UpdateCumulativeAverageFPS(fps);
        quality->EvaluateAverage();
    }

    AutoQualityDetect* quality = nullptr;
};

// The expected height is the width times the recorded ratio of 0.45: 1920 gives 864, 1280 gives
// 576 and 960 gives 432.
struct ResolutionCase {
    const char* device;
    int storedQuality;
    int screenWidth;
    int memoryMb;
    RenderSize expected;
    bool veryLow;
};

// The rows change one limit at a time where they can. From 1920 at quality 1, either quality 0 or
// 3000 MB alone brings the width down to 1280. The two 1080-pixel rows draw at the same size and
// differ only in the very-low flag, so flag and resolution have to be checked separately.
TEST_F(AutoQualityDetectTest, TheResolutionIsCappedByQualityScreenWidthAndMemory) {
    const ResolutionCase cases[] = {
        {"a wide, roomy phone at quality 1", 1, 2400, 8000, {1920, 864}, false},
        {"the same phone at quality 0", 0, 2400, 8000, {1280, 576}, false},
        {"a wide phone short of memory", 1, 2400, 3000, {1280, 576}, false},
        {"a very weak narrow phone", 1, 900, 2000, {960, 432}, true},
        {"a very weak 1080-pixel phone", 1, 1080, 4500, {1280, 576}, true},
        {"a 1080-pixel phone with memory to spare", 1, 1080, 6000, {1280, 576}, false},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.device);
        PrefsStore::SetInt("QualityIndex", c.storedQuality);
        Screen::reportedWidth = c.screenWidth;
        SystemInfo::systemMemorySize = c.memoryMb;
        // The flag is cleared so that a row cannot pass on the value an earlier row left. The
        // frame rate starts at 300 so that reading 60 afterwards proves the call set it.
        quality->veryLowDeviceActive = false;
        Application::targetFrameRate = 300;

        quality->QualityChange();

        // The size asked about is 720 x 1280, yet the result must have the recorded screen's
        // ratio, not this one's.
        const RenderSize drawn = RenderSettings::ResolutionFor(720, 1280);
        EXPECT_EQ(drawn.width, c.expected.width);
        EXPECT_EQ(drawn.height, c.expected.height);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.storedQuality);
        EXPECT_EQ(quality->veryLowDeviceActive, c.veryLow);
        EXPECT_EQ(Application::targetFrameRate, 60);
    }
}

TEST_F(AutoQualityDetectTest, SlowFramesStepDownFastOnesStepUpAndFlickeringSettlesOnTheLowest) {
    QualitySettings::SetQualityLevel(QualitySettings::High);
    EvaluateAfter(-1.0f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::Low) << "no samples read as 0 fps";

    // Clears the average by hand between evaluations, as the loop does after each interval, so the
    // previous rate does not weigh on the next one.
    quality->currentAverageFps = 0.0f;
    EvaluateAfter(60.0f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::High);
    quality->currentAverageFps = 0.0f;
    EvaluateAfter(20.0f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::Low);
    EXPECT_GT(quality->flickeringCount(), 1) << "down, up, down again";
    EXPECT_EQ(quality->stabilityCount(), -3);
}

// The second sample gives (40 + 44) / 2 = 42. Quality 1, a width of 2400 and 8000 MB are the
// inputs of the first resolution case, so a width of 1920 at the end shows that the loop applied
// the stored level.
TEST_F(AutoQualityDetectTest, TheLoopAveragesItsSamplesAndAppliesTheStoredLevelEveryInterval) {
    PrefsStore::SetInt("QualityIndex", 1);
    Screen::reportedWidth = 2400;
    SystemInfo::systemMemorySize = 8000;
    EXPECT_FLOAT_EQ(quality->UpdateCumulativeAverageFPS(40.0f), 40.0f);
    EXPECT_FLOAT_EQ(quality->UpdateCumulativeAverageFPS(44.0f), 42.0f);
    quality->StartAdaptQuality();

    // The cast drops a fraction of a frame; the two extra frames make sure the interval has
    // passed.
    Frames(static_cast<int>(quality->TimeIntervalToAdaptQualitySettings / Frame) + 2);

    EXPECT_EQ(quality->stabilityCount(), 1) << "42 fps lies between the thresholds";
    EXPECT_EQ(quality->currentAverageFps, 0.0f) << "a fresh average for the next interval";
    EXPECT_EQ(RenderSettings::ResolutionFor(720, 1280).width, 1920);
}

TEST_F(AutoQualityDetectTest, ALowMemoryWarningIsFlaggedAndFreesUnusedResourcesNowAndAgainLater) {
    TempAssets assets;
    assets.Write("Resources/Popup.json", R"({"name": "Popup"})");
    // The loaded template is not kept, so nothing holds on to it and it counts as unused.
    ASSERT_TRUE(Resources::Load<Template>("Popup"));
    quality->OnLowMemory();
    EXPECT_TRUE(profile->LowMemoryWarning);
    EXPECT_TRUE(quality->veryLowDeviceActive);
    // Returning 0 means nothing was left to free, so the warning itself had already released the
    // template.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);

    // Loaded again to give the delayed pass something to free; without it the last check would
    // hold even if that pass never ran.
    ASSERT_TRUE(Resources::Load<Template>("Popup"));
    Frames(static_cast<int>(3.0f / Frame) + 2);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0) << "freed again after 3 seconds";
}

}  // namespace
