#pragma once
// A collider shaped as the convex hull of a mesh: of `hullPoints` when they are
// given, else of the mesh the object shows (MeshSource, the MeshRenderer). Colliders of one mesh at one scale
// share one hull build (HullCache). The hull follows the object's world scale. Its shape is centred on the
// middle of the points' box, which need not be the object's origin (a ring part's mesh lies a ring radius
// away from its pivot), so that a body made of it turns about its own middle.

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class GameObject;

class MeshCollider : public Collider {
public:
    /// Points in the object's local space whose convex hull is the shape; when empty the
    /// object's mesh gives them. Assign a new list to change the shape. Default empty.
    std::vector<Vector3> hullPoints;

protected:
    ShapeKey CurrentShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override;

private:
    const std::vector<Vector3>* Points() const;

    // The middle of the points' box, kept for the points it was measured on.
    mutable ShapeKey centerKey_;
    mutable Vector3 center_{0.0f};
};
