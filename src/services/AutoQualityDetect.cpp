/*
 * Picks the quality level, the render resolution and the frame-rate target from the stored choice,
 * the screen and the memory. Samples enter through UpdateCumulativeAverageFPS; once per interval
 * AdaptQuality judges their average, runs QualityChange and clears the average for the next round.
 * The stability and flickering counts are not cleared, so they span all rounds since the component
 * was made. Start and QualityChange both take their level from ChosenQualityLevel.
 */
#include "services/AutoQualityDetect.h"

#include <spdlog/spdlog.h>

#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sequence/SequenceRunner.h"
#include "progress/AppValueController.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(AutoQualityDetect,
                   Field("TimeIntervalToAdaptQualitySettings",
                         &AutoQualityDetect::TimeIntervalToAdaptQualitySettings),
                   Field("LowerFPSThreshold", &AutoQualityDetect::LowerFPSThreshold),
                   Field("UpperFPSThreshold", &AutoQualityDetect::UpperFPSThreshold),
                   Field("veryLowDeviceWidthMinLimit", &AutoQualityDetect::veryLowDeviceWidthMinLimit),
                   Field("veryLowDeviceRAMMinLimit", &AutoQualityDetect::veryLowDeviceRAMMinLimit));

namespace {

const char* LevelName(int level) {
    return level == QualitySettings::Low ? "Low" : "High";
}

// Height over width of the screen as first recorded; the device's own screen while nothing is recorded.
float ScreenRatio() {
    const AppValueController* profile = AppValueController::Instance;
    if (profile && profile->ScreenWidth > 0) {
        // The width test above also keeps this division from a zero width. A recorded 1080 by 2160
        // gives 2.0.
        return static_cast<float>(profile->ScreenHeight) / static_cast<float>(profile->ScreenWidth);
    }
    return static_cast<float>(Screen::reportedHeight) / static_cast<float>(Screen::reportedWidth);
}

// The 3D scene is drawn at `width` and the screen's shape; the window itself keeps its size.
void SetResolution(int width, float ratio) {
    // The height follows from the ratio with its fraction dropped: width 1280 at ratio 0.5625
    // gives 720.
    RenderSettings::SetResolution(width, static_cast<int>(ratio * static_cast<float>(width)));
}

}  // namespace

void AutoQualityDetect::Awake() {
    ClaimInstance(this);
}

void AutoQualityDetect::Start() {
    // A duplicate that did not become Instance must not touch the global quality level.
    if (Instance == this) QualitySettings::SetQualityLevel(ChosenQualityLevel());
}

int AutoQualityDetect::ChosenQualityLevel() {
    // A negative value means no level was requested; 0 is a real request, for the lowest level.
    if (Application::requestedQuality >= 0) return Application::requestedQuality;
    const AppValueController* profile = AppValueController::Instance;
    return PrefsStore::GetInt(profile ? profile->QualityIndexText : "QualityIndex");
}

void AutoQualityDetect::OnDestroy() {
    ReleaseInstance(this);
}

float AutoQualityDetect::UpdateCumulativeAverageFPS(float newFPS) {
    ++numberOfDataPoints;
    // Incremental mean, so no samples need to be kept: 60 and then 30 gives 60 + (30 - 60) / 2 =
    // 45. The count is raised first, so the divisor is at least 1.
    currentAverageFps += (newFPS - currentAverageFps) / static_cast<float>(numberOfDataPoints);
    return currentAverageFps;
}

void AutoQualityDetect::StartAdaptQuality() {
    StartSequence(this, AdaptQuality());
}

Sequence AutoQualityDetect::AdaptQuality() {
    while (true) {
        co_await WaitSeconds(TimeIntervalToAdaptQualitySettings);
        // The average must be judged before it is cleared below; clearing both fields together
        // makes the next sample start a new mean.
        EvaluateAverage();
        QualityChange();
        numberOfDataPoints = 0;
        currentAverageFps = 0.0f;
    }
}

void AutoQualityDetect::EvaluateAverage() {
    const float average = currentAverageFps;
    // Both comparisons are strict, so with the defaults an average of exactly 30 or 50 counts as a
    // stable round.
    if (average < LowerFPSThreshold) {
        QualitySettings::SetQualityLevel(QualitySettings::GetQualityLevel() - 1);
        --stability;
        // Only a change of direction counts. The flag starts as false, so a first step down
        // already counts as one: down, up, down brings the count to 1, 2, 3, and the third round
        // settles on Low.
        if (!lastMovementWasDown) ++flickering;
        lastMovementWasDown = true;
        // Down and up again more than once: settle on the lowest level.
        if (flickering > 1) QualitySettings::SetQualityLevel(QualitySettings::Low);
        spdlog::debug("quality: down to {}", LevelName(QualitySettings::GetQualityLevel()));
    } else if (average > UpperFPSThreshold) {
        if (QualitySettings::GetQualityLevel() <= QualitySettings::Low)
            QualitySettings::SetQualityLevel(QualitySettings::GetQualityLevel() + 1);
        --stability;
        if (lastMovementWasDown) ++flickering;
        lastMovementWasDown = false;
    } else {
        ++stability;
    }
    // This is a net count, not a streak: each round outside the thresholds takes one off.
    if (stability > 3) spdlog::debug("quality: the frame rate is stable");
}

void AutoQualityDetect::QualityChange() {
    // The level has to be set first, because the resolution rule below reads it back.
    QualitySettings::SetQualityLevel(ChosenQualityLevel());
    const float ratio = ScreenRatio();
    // Both limits are exclusive: a 1920-pixel screen renders at 1280 even on High, while 2560
    // pixels with 4000 MB on High renders at 1920.
    const bool roomy = Screen::reportedWidth > 1920 && SystemInfo::systemMemorySize > 3000;
    SetResolution(QualitySettings::GetQualityLevel() != QualitySettings::Low && roomy ? 1920 : 1280, ratio);

    // Runs after the general rule so that its resolution wins. With the default limits and 4000
    // MB, a 900-pixel screen gets 960 and a 1080-pixel one 1280. If the width limit is set above
    // 1920, wider screens are flagged but keep the resolution set above.
    if (Screen::reportedWidth <= veryLowDeviceWidthMinLimit &&
        SystemInfo::systemMemorySize <= veryLowDeviceRAMMinLimit) {
        veryLowDeviceActive = true;
        if (Screen::reportedWidth < 1000) {
            SetResolution(960, ratio);
        } else if (Screen::reportedWidth <= 1920) {
            SetResolution(1280, ratio);
        }
    }
    const bool windowsEditor =
        Application::isEditor && Application::platform == RuntimePlatform::WindowsPlayer;
    Application::targetFrameRate = windowsEditor ? 300 : 60;
}

void AutoQualityDetect::OnLowMemory() {
    if (AppValueController::Instance) AppValueController::Instance->LowMemoryWarning = true;
    veryLowDeviceActive = true;
    Resources::UnloadUnusedAssets();
    StartSequence(this, UnloadAgainLater());
}

Sequence AutoQualityDetect::UnloadAgainLater() {
    co_await WaitSeconds(3.0f);
    Resources::UnloadUnusedAssets();
}
