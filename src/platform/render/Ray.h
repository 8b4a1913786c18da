#pragma once
// A half-line in world space, as the camera casts one through a screen point.

#include "platform/core/Math.h"

struct Ray {
    /// Start, world metres.
    Vector3 origin{0.0f};
    /// Unit direction.
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
