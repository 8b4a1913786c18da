#pragma once
// A box-shaped collider.

#include <memory>

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    /// Middle of the box in the object's local space, metres; default (0, 0, 0).
    Vector3 center{0.0f};
    /// Edge lengths in the object's local space, metres; default (1, 1, 1).
    Vector3 size{1.0f};

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
};
