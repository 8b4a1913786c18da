/*
 * Pure functions that score the finish from cube indexes, part positions and touched multipliers,
 * keeping no state between calls.
 */
#include "gameplay/LevelEndRules.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace LevelEndRules {

float CubeMultiplier(int index) {
    return 1.0f + 0.1f * static_cast<float>(index);
}

std::string CubeLabel(float multiplier) {
    const int whole = static_cast<int>(multiplier);
    // Rounds because the float nearest 1.3 lies just under it: its fraction times 10 is 2.9999995,
    // which a plain cast would cut to 2.
    const int tenth = static_cast<int>(std::lround(std::fmod(multiplier, 1.0f) * 10.0f));
    return "X" + std::to_string(whole) + "." + std::to_string(tenth);
}

int ForemostPart(std::span<const Ref<GameObject>> parts) {
    int best = -1;
    float bestZ = 0.0f;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const GameObject* part = parts[i].Get();
        // A part that is gone is skipped but still counted, so the result indexes the caller's own
        // list.
        if (!part) continue;
        // The first part left stands until one lies strictly farther than it and than 0.
        if (best < 0) best = i;
        const float z = part->transform()->position().z;
        if (z > bestZ) {
            best = i;
            bestZ = z;
        }
    }
    return best;
}

float HighestMultiplier(const std::vector<float>& touched) {
    float highest = 0.0f;
    for (float multiplier : touched) {
        if (multiplier > highest) highest = multiplier;
    }
    return highest;
}

bool AtRest(const Vector3& now, const Vector3& remembered) {
    const Vector3 moved = now - remembered;
    // The height test ends the wait for a part that keeps falling and so never stops moving.
    return glm::dot(moved, moved) < 1e-10f || now.y < FallenBelowY;
}

}  // namespace LevelEndRules
