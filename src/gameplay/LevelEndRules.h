#pragma once
// The arithmetic of the finish: the multiplier and label of each cube in the row, which launched
// part is the foremost, when a part counts as at rest, and the multiplier the touched cubes give.

#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;

namespace LevelEndRules {

/// Longest watch of the launched parts, seconds of game time; the multiplier so far then counts.
inline constexpr float MaxWatchSeconds = 12.0f;
/// Height below which a part has fallen off the road: it counts as at rest.
inline constexpr float FallenBelowY = -2.0f;

/// Multiplier of cube `index` (0-based): 1 + 0.1 × index in single precision.
float CubeMultiplier(int index);
/// "X" + whole part + "." + the nearest tenth of the fraction: X1.0, X1.1, ... X2.9.
std::string CubeLabel(float multiplier);
/// The part with the largest z; ties keep the earlier part, and with no z above 0 the first is taken.
/// -1 when no part is left.
int ForemostPart(std::span<const Ref<GameObject>> parts);
/// The largest multiplier in `touched`, 0 when no cube was touched.
float HighestMultiplier(const std::vector<float>& touched);
/// True once `now` has not moved from `remembered` (squared distance below 1e-10) or lies below the road.
bool AtRest(const Vector3& now, const Vector3& remembered);

}  // namespace LevelEndRules
