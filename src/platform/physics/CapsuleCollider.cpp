/*
 * Builds a Bullet capsule along one local axis from the designer's radius and height, with the
 * world scale already worked in.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ShapeLimits.h"

REGISTER_COMPONENT(CapsuleCollider, Field("isTrigger", &Collider::isTrigger),
                   Field("center", &CapsuleCollider::center), Field("radius", &CapsuleCollider::radius),
                   Field("height", &CapsuleCollider::height),
                   Field("direction", &CapsuleCollider::direction));

Collider::ShapeKey CapsuleCollider::CurrentShapeKey() const {
    return {{center.x, center.y, center.z, radius, height, static_cast<float>(direction)}};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    // The fallback changes only this local copy; the field keeps the value the designer gave.
    int axis = direction;
    if (axis < 0 || axis > 2) {
        LogOnce("capsule collider direction",
                "capsule collider on \"{}\": direction {} is not 0, 1 or 2; using 1 (Y)", gameObject()->name,
                direction);
        axis = 1;
    }
    const Vector3 s = glm::abs(scale);
    // The remainder picks the two other axes: for Z (2) they are 0 and 1. A Bullet capsule is
    // round, so the larger of their scales widens both.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Settled before the length, since the caps take 2r of the height: an r of 0.5 and a scaled
    // height of 2 leave 1 between them, and a height below 2r leaves a sphere.
    const float r = std::max(std::fabs(radius) * across, ShapeLimits::MinExtent);
    // Bullet measures only the cylinder between the caps.
    const float between = std::max(std::fabs(height) * s[axis] - 2.0f * r, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, between);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, between);
        default:
            return std::make_unique<btCapsuleShape>(r, between);
    }
}
