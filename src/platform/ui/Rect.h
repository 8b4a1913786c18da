/*
 * A plain value type for layout and hit tests, whose methods return new values and leave the
 * rectangle unchanged.
 */
#pragma once
// An axis-aligned rectangle, by its lower-left and upper-right corners.

#include "platform/core/Math.h"

// Nothing enforces min <= max, so sizes can be negative.
struct Rect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    static Rect FromMinSize(Vector2 min, Vector2 size) { return {min, min + size}; }

    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // All four edges count as inside.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Translated(Vector2 offset) const { return {min + offset, max + offset}; }
    // The margin is added on every side, so the width and height each grow by twice as much.
    Rect Expanded(float margin) const { return {min - Vector2(margin), max + Vector2(margin)}; }
};
