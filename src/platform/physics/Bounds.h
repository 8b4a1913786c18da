#pragma once
// An axis-aligned box in world space, as colliders report their extent.

#include "platform/core/Math.h"

struct Bounds {
    /// Middle of the box, world metres.
    Vector3 center{0.0f};
    /// Half the size along each axis, metres (never negative).
    Vector3 extents{0.0f};

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
};
