#pragma once
// The convex hulls of recent point lists at recent scales. Building a hull that keeps a
// mesh's size (shrunk by the margin, which Bullet adds back) is the dearest thing a collider
// does: tenths of a millisecond for a ring part. Every part of a ring shares one mesh, and a
// run creates parts and their falling copies by the dozen, often several in one frame, so a
// hull is built once per mesh and scale and copied from here after that. Entries are found
// by the points themselves, not by where they are stored, so a changed or reallocated list
// never gets a stale hull.

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

class HullCache {
public:
    struct Hull {
        /// Corners of the shrunk hull around the points' box middle, scaled; empty when none.
        std::vector<Vector3> corners;
        /// The margin Bullet adds around the corners, metres.
        float margin = 0.0f;
    };

    /// The hull of `points` about `center` at `scale`. Valid until the next call.
    static const Hull& Get(const std::vector<Vector3>& points, const Vector3& center, const Vector3& scale);

private:
    struct Entry {
        std::vector<Vector3> points;
        Vector3 center;
        Vector3 scale;
        Hull hull;
    };
    static Hull Build(const std::vector<Vector3>& points, const Vector3& center, const Vector3& scale);

    /// Hulls kept at most; the oldest makes room for a new one.
    static constexpr size_t Capacity = 16;
    static inline std::vector<Entry> entries_;
    static inline size_t oldest_ = 0;
};
