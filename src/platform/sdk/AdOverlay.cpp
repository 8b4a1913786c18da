/*
 * Counts one simulated ad's video down and turns a press on its close button into a close request.
 * The two are kept apart: running out of time sets no request, and neither ends the ad here; the
 * owner has to read both.
 */
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// The close button's side and its margin, as shares of the screen's smaller side.
constexpr float kButtonShare = 0.1f;
constexpr float kMarginShare = 0.03f;

}  // namespace

AdOverlay::AdOverlay(std::string placement, float seconds)
    : placement_(std::move(placement)), total_(std::max(0.0f, seconds)), remaining_(total_) {}

float AdOverlay::progress() const {
    // With 2 of 5 seconds left this is 1 - 0.4 = 0.6; a video of no length counts as complete,
    // which also avoids dividing by zero.
    return total_ > 0.0f ? 1.0f - remaining_ / total_ : 1.0f;
}

int AdOverlay::countdown() const {
    return static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
}

OverlayRect AdOverlay::CloseButton(int screenWidth, int screenHeight) {
    const float side = static_cast<float>(std::min(screenWidth, screenHeight));
    const float size = side * kButtonShare;
    const float margin = side * kMarginShare;
    // On a 1920x1080 screen the side is 108 and the margin 32.4, so the corner lies at (1779.6,
    // 939.6), y counted upwards.
    return {static_cast<float>(screenWidth) - margin - size, static_cast<float>(screenHeight) - margin - size,
            size, size};
}

void AdOverlay::PointerDown(Vector2 position, int screenWidth, int screenHeight) {
    if (CloseButton(screenWidth, screenHeight).Contains(position)) Close();
}

void AdOverlay::Advance(float realSeconds) {
    remaining_ = std::max(0.0f, remaining_ - realSeconds);
}
