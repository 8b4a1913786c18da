/*
 * Chooses the size to draw at: the fixed resolution when one is set, otherwise the screen's size
 * times the quality scale.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/render/QualitySettings.h"

void RenderSettings::SetResolution(int width, int height) {
    resolution_ = width > 0 && height > 0 ? RenderSize{width, height} : RenderSize{};
}

RenderSize RenderSettings::ResolutionFor(int screenWidth, int screenHeight) {
    if (resolution_.width > 0) return resolution_;
    float scale = QualitySettings::renderScale();
    // At scale 0.6 a 1281x0 screen gives 769x1.
    return {std::max(1, static_cast<int>(std::lround(screenWidth * scale))),
            std::max(1, static_cast<int>(std::lround(screenHeight * scale)))};
}
