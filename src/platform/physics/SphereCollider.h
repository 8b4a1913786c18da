#pragma once
// A sphere-shaped collider. Under a non-uniform scale it takes the largest axis.

#include <memory>

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    /// Middle of the sphere in the object's local space, metres; default (0, 0, 0).
    Vector3 center{0.0f};
    /// Metres in the object's local space; default 0.5.
    float radius = 0.5f;

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
};
