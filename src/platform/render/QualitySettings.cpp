/*
 * Turns the stored quality level into scaling factors; reading clamps as well as writing, so a
 * stored 5 still counts as High.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Application.h"

int QualitySettings::GetQualityLevel() {
    return std::clamp(Application::qualityLevel, Low, High);
}

void QualitySettings::SetQualityLevel(int level) {
    Application::qualityLevel = std::clamp(level, Low, High);
}

float QualitySettings::renderScale() {
    return GetQualityLevel() == Low ? 0.6f : 1.0f;
}

float QualitySettings::particleFraction() {
    return GetQualityLevel() == Low ? 0.5f : 1.0f;
}
