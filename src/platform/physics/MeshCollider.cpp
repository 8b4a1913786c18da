/*
 * Turns a list of points into a convex hull shape for Bullet. The key, the centre and the build
 * all start from the same choice of points, so they agree on which list is in use. The hull's
 * corners are taken relative to the centre, which the collider reports separately as the shape's
 * place in the object.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshSource.h"
#include "platform/physics/HullCache.h"

REGISTER_COMPONENT(MeshCollider, Field("isTrigger", &Collider::isTrigger),
                   Field("hullPoints", &MeshCollider::hullPoints));

const std::vector<Vector3>* MeshCollider::Points() const {
    if (!hullPoints.empty()) return &hullPoints;
    return MeshSource::PointsOf(gameObject());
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
    // Without points the key equals a default one, so a new collider returns its initial zero
    // centre here.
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
        // Points with x from 2 to 6 give a centre at x = 4.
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
    const HullCache::Hull& hull = HullCache::Get(*points, ShapeCenter(), scale);
    if (hull.corners.empty()) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>(
        &hull.corners[0].x, static_cast<int>(hull.corners.size()), static_cast<int>(sizeof(Vector3)));
    // The constructor measured the box with Bullet's default margin, so it is measured again after
    // the change. The shape holds its own copy of the corners and does not depend on the cache
    // entry, which lasts only until the next Get.
    shape->setMargin(hull.margin);
    shape->recalcLocalAabb();
    return shape;
}
