#pragma once
// A capsule-shaped collider: a cylinder with half-sphere caps along one local axis.

#include <memory>

#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    /// Middle of the capsule in the object's local space, metres; default (0, 0, 0).
    Vector3 center{0.0f};
    /// Metres in the object's local space; default 0.5.
    float radius = 0.5f;
    /// Full length including both caps, metres in the object's local space; default 2.
    float height = 2.0f;
    /// The local axis the capsule lies along: 0 = X, 1 = Y, 2 = Z; default 1.
    int direction = 1;

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
};
