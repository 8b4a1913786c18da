#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/HullCache.h"

namespace {

/// The corners of a box of half extents `half`, and its middle.
std::vector<Vector3> Box(const Vector3& half) {
    std::vector<Vector3> points{Vec3::Zero};
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f})
                points.push_back(Vector3(x, y, z) * half);
        }
    }
    return points;
}

/// The largest coordinate of the hull's corners on each axis.
Vector3 Reach(const HullCache::Hull& hull) {
    Vector3 reach(-1e9f);
    for (const Vector3& corner : hull.corners)
        reach = glm::max(reach, corner);
    return reach;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-3f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(HullCache, AHullIsTheShrunkHullOfThePointsAtTheirScaleAndChangesWithEither) {
    std::vector<Vector3> points = Box({1.0f, 0.5f, 0.25f});
    const HullCache::Hull& first = HullCache::Get(points, Vec3::Zero, Vec3::One);
    EXPECT_EQ(first.corners.size(), 8u);  // the middle is no corner
    EXPECT_FLOAT_EQ(first.margin, 0.04f);
    ExpectNear(Reach(first), Vector3(1.0f, 0.5f, 0.25f) - Vector3(first.margin));
    ExpectNear(Reach(HullCache::Get(points, Vec3::Zero, {2.0f, 1.0f, 1.0f})), {1.96f, 0.46f, 0.21f});
    ExpectNear(Reach(HullCache::Get(points, {0.5f, 0.0f, 0.0f}, Vec3::One)), {0.46f, 0.46f, 0.21f});

    // The same list changed in place is a new shape, not the one built before.
    points = Box({3.0f, 0.5f, 0.25f});
    ExpectNear(Reach(HullCache::Get(points, Vec3::Zero, Vec3::One)), {2.96f, 0.46f, 0.21f});
}

TEST(HullCache, ManyShapesInTurnEachGetTheirOwnHull) {
    // More shapes than the cache holds, twice over: the second round rebuilds what was dropped.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 40; ++i) {
            const float half = 0.1f * static_cast<float>(i);
            const HullCache::Hull& hull = HullCache::Get(Box({half, 1.0f, 1.0f}), Vec3::Zero, Vec3::One);
            ExpectNear(Reach(hull) + Vector3(hull.margin), {half, 1.0f, 1.0f});
        }
    }
}

}  // namespace
