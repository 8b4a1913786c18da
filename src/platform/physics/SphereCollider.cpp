/*
 * Registers the sphere's fields and turns radius and scale into a Bullet sphere, with a key made
 * of the values that describe its shape.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/ShapeLimits.h"

REGISTER_COMPONENT(SphereCollider, Field("isTrigger", &Collider::isTrigger),
                   Field("center", &SphereCollider::center), Field("radius", &SphereCollider::radius));

Collider::ShapeKey SphereCollider::CurrentShapeKey() const {
    return {{center.x, center.y, center.z, radius}};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    const float largest = std::max({s.x, s.y, s.z});
    // A sphere has one radius, so the largest axis decides: radius 0.5 under scale (1, -3, 2)
    // gives 1.5. A negative radius counts by its size.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * largest, ShapeLimits::MinExtent));
}
