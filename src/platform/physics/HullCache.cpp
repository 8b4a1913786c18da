#include "platform/physics/HullCache.h"

#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeLimits.h"

namespace {

/// The margin of a flat hull, which cannot be shrunk to make room for one.
constexpr float FlatMargin = 0.001f;

}  // namespace

const HullCache::Hull& HullCache::Get(const std::vector<Vector3>& points, const Vector3& center,
                                      const Vector3& scale) {
    for (const Entry& entry : entries_) {
        if (entry.scale == scale && entry.center == center && entry.points == points) return entry.hull;
    }
    Entry fresh{points, center, scale, Build(points, center, scale)};
    if (entries_.size() < Capacity) {
        entries_.push_back(std::move(fresh));
        return entries_.back().hull;
    }
    Entry& slot = entries_[oldest_];
    oldest_ = (oldest_ + 1) % Capacity;
    slot = std::move(fresh);
    return slot.hull;
}

HullCache::Hull HullCache::Build(const std::vector<Vector3>& points, const Vector3& center,
                                 const Vector3& scale) {
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (const Vector3& p : points) {
        const Vector3 scaled = (p - center) * scale;
        coords.insert(coords.end(), {scaled.x, scaled.y, scaled.z});
    }
    const int count = static_cast<int>(points.size());
    // Bullet adds the margin around the hull, so the hull is shrunk by it first and the
    // shape keeps the mesh's size.
    btConvexHullComputer computer;
    Hull hull;
    hull.margin = computer.compute(coords.data(), 3 * sizeof(float), count, ShapeLimits::Margin, 0.25f);
    if (hull.margin <= 0.0f) {
        computer.compute(coords.data(), 3 * sizeof(float), count, 0.0f, 0.0f);
        hull.margin = FlatMargin;
    }
    hull.corners.reserve(static_cast<size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.corners.push_back(BulletMath::ToVector3(computer.vertices[i]));
    return hull;
}
