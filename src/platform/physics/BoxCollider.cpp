/*
 * Turns the designer's box into a Bullet box shape, rebuilt by Collider when the key made here or
 * the world scale changes.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeLimits.h"

REGISTER_COMPONENT(BoxCollider, Field("isTrigger", &Collider::isTrigger),
                   Field("center", &BoxCollider::center), Field("size", &BoxCollider::size));

Collider::ShapeKey BoxCollider::CurrentShapeKey() const {
    return {{center.x, center.y, center.z, size.x, size.y, size.z}};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // A mirrored axis makes the product negative, hence the abs. Bullet wants half edges, so a
    // scaled edge of 3 gives 1.5, and a flat axis gets MinExtent instead of zero.
    const Vector3 halfExtents = glm::max(glm::abs(size * scale) * 0.5f, Vector3(ShapeLimits::MinExtent));
    auto box = std::make_unique<btBoxShape>(BulletMath::ToBt(halfExtents));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    const float thinnest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    box->setMargin(std::min(ShapeLimits::Margin, thinnest * 0.25f));
    return box;
}
