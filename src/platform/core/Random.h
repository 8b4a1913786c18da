#pragma once
// Seedable random numbers. The draws are computed from the raw generator output
// with our own arithmetic so that a seed gives the same game on every platform.

#include <cstdint>

#include "platform/core/Math.h"

class Random {
public:
    static void InitState(uint32_t seed);
    /// An integer from min (included) toward max (excluded); a reversed range
    /// counts down, so Range(0, -150) gives -149..0. min itself when empty.
    static int Range(int min, int max);
    /// A float in [min, max].
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float value();
    /// A point inside the circle of radius 1.
    static Vector2 insideUnitCircle();
};
