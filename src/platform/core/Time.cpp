/*
 * Turns one real frame length into clamped, scaled and summed times; negative timeScale counts as
 * 0.
 */
#include "platform/core/Time.h"

#include <algorithm>

void Time::BeginFrame(float realSeconds) {
    unscaledDeltaTime = std::clamp(realSeconds, 0.0f, maxDeltaTime);
    deltaTime = unscaledDeltaTime * std::max(timeScale, 0.0f);
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}
