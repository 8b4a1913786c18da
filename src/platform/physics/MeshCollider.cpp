#include "platform/physics/MeshCollider.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeLimits.h"

REGISTER_COMPONENT(MeshCollider, Field("isTrigger", &Collider::isTrigger),
                   Field("hullPoints", &MeshCollider::hullPoints));

namespace {

/// The margin of a flat hull, which cannot be shrunk to make room for one.
constexpr float FlatMargin = 0.001f;

}  // namespace

const std::vector<Vector3>* MeshCollider::Points() const {
    if (!hullPoints.empty()) return &hullPoints;
    return meshPointsOf ? meshPointsOf(gameObject()) : nullptr;
}

Collider::ShapeKey MeshCollider::CurrentShapeKey() const {
    const std::vector<Vector3>* points = Points();
    ShapeKey key;
    if (points) {
        key.source = points->data();
        key.count = points->size();
    }
    return key;
}

Vector3 MeshCollider::ShapeCenter() const {
    const ShapeKey key = CurrentShapeKey();
    if (key == centerKey_) return center_;
    centerKey_ = key;
    center_ = Vec3::Zero;
    if (const std::vector<Vector3>* points = Points(); points && !points->empty()) {
        Vector3 low = points->front();
        Vector3 high = low;
        for (const Vector3& p : *points) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        center_ = (low + high) * 0.5f;
    }
    return center_;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    const std::vector<Vector3>* points = Points();
    if (!points || points->empty()) {
        LogOnce("mesh collider without points",
                "mesh collider on \"{}\" has no mesh points; it collides with nothing", gameObject()->name);
        return nullptr;
    }
    const Vector3 center = ShapeCenter();
    std::vector<float> coords;
    coords.reserve(points->size() * 3);
    for (const Vector3& p : *points) {
        const Vector3 scaled = (p - center) * scale;
        coords.insert(coords.end(), {scaled.x, scaled.y, scaled.z});
    }
    const int count = static_cast<int>(points->size());
    // Bullet adds the margin around the hull, so the hull is shrunk by it first and the
    // shape keeps the mesh's size.
    btConvexHullComputer hull;
    float margin = hull.compute(coords.data(), 3 * sizeof(float), count, ShapeLimits::Margin, 0.25f);
    if (margin <= 0.0f) {
        hull.compute(coords.data(), 3 * sizeof(float), count, 0.0f, 0.0f);
        margin = FlatMargin;
    }
    if (hull.vertices.size() == 0) return nullptr;
    auto shape =
        std::make_unique<btConvexHullShape>(&hull.vertices[0][0], hull.vertices.size(), sizeof(btVector3));
    shape->setMargin(margin);
    shape->recalcLocalAabb();
    return shape;
}
